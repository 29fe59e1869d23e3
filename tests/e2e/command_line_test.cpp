// The command line through the real executable: help and version, usage
// errors, the graph argument and -C, the options that skip parts of the run,
// the variants' defaults, --exact and --json.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

using CommandLine = Program;

// Both spellings of each option go through the same checks, so the short and the long form cannot
// drift apart unnoticed.
TEST_F(CommandLine, HelpAndVersion) {
    for (const char* args : {"-h", "--help"}) {
        const program_run r = with(args);
        EXPECT_EQ(r.status, 0);
        // Called with position 0, rfind can match only at the very start, so a result of 0 means
        // the output begins with this text.
        EXPECT_EQ(r.out.rfind("Usage: colony [OPTION]... [GRAPH]\n", 0), 0u);
        EXPECT_NE(r.out.find("--ants=N"), std::string::npos);
        EXPECT_EQ(r.err, "");
        // It fits 80 columns; seven examples, then where to report bugs.
        std::size_t longest = 0;
        // Each turn measures one line without its newline, then steps past it; text after the last
        // newline would not be measured.
        for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            longest = std::max(longest, end - at);
        }
        // The limit is 79, not 80, which leaves the last column of an 80-column terminal free. The
        // length is counted in bytes.
        EXPECT_LE(longest, 79u);
        const std::size_t examples = r.out.find("\nExamples:\n");
        // This has to be an ASSERT: npos used as an offset below would put the iterator far
        // outside the string.
        ASSERT_NE(examples, std::string::npos);
        const std::size_t bugs = r.out.find("\n\nReport bugs to ");
        ASSERT_NE(bugs, std::string::npos);
        // The range starts on the newline before "Examples:" and stops short of the one that ends
        // the last example. With an example a line that gives 1 before the heading, 1 after it and
        // 6 between the seven examples, so 8.
        EXPECT_EQ(std::count(r.out.begin() + static_cast<long>(examples),
                             r.out.begin() + static_cast<long>(bugs), '\n'),
                  8);
    }
    for (const char* args : {"-V", "--version"}) {
        const program_run r = with(args);
        EXPECT_EQ(r.status, 0);
        // COLONY_VERSION has to be a string literal, since it is joined to its neighbours at
        // compile time. The prefix thus follows the version the test was built with.
        EXPECT_EQ(r.out.rfind("colony " COLONY_VERSION "\nCopyright (C) 2026", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\nLicense MIT: "), std::string::npos);
    }
}

// A usage error is one line naming the option and a pointer to the help,
// exit status 2, before anything is read or written.
TEST_F(CommandLine, UsageErrorsStopBeforeAnything) {
    const struct {
        const char* args;
        const char* first_line;
    } cases[] = {
        {"--bogus", "colony: unrecognized option '--bogus'"},
        {"--json=0", "colony: option '--json' doesn't allow an argument"},
        {"--no-view=1", "colony: option '--no-view' doesn't allow an argument"},
        {"--help=0", "colony: option '--help' doesn't allow an argument"},
        {"-n -5", "colony: --ants: '-5' is not a count of ants (0 .. 2147483647)"},
        {"--rate 0x0.8p0", "colony: --rate: '0x0.8p0' is not a number"},
        {"''", "colony: the graph file's name is empty"},
        {"--method aco",
         "colony: --method: 'aco' is not a method (classic, as, eas, ras, mmas, acs or lrta)"},
        {"--alpha -1", "colony: --alpha: '-1' is not a number from 0 to 100"},
        {"--q0 1.5", "colony: --q0: '1.5' is not a number from 0 to 1"},
        {"--colony-size 0", "colony: --colony-size: '0' is not a whole number from 1 to 1000000"},
        {"--ants 1.5", "colony: --ants: '1.5' is not a whole number"},
        {"--ants=1e3", "colony: --ants: '1e3' is not a whole number"},
        {"-n 2147483648", "colony: --ants: '2147483648' is not a count of ants (0 .. 2147483647)"},
        {"--ants", "colony: option '--ants' requires an argument"},
        {"--rate 0", "colony: --rate: '0' is not strictly between 0 and 1"},
        {"-r 1", "colony: --rate: '1' is not strictly between 0 and 1"},
        {"--rate=0,5", "colony: --rate: '0,5' is not a number"},
        {"--rate nan", "colony: --rate: 'nan' is not a number"},
        {"--seed 4294967296", "colony: --seed: '4294967296' is not a seed (0 .. 4294967295)"},
        {"--seed=-1", "colony: --seed: '-1' is not a seed (0 .. 4294967295)"},
        {"a.csv b.csv", "colony: 'b.csv': only one graph file can be given"},
        {"--format=bmp", "colony: --format: 'bmp' is not a format (png or svg)"},
        {"--trials 0", "colony: --trials: '0' is not a whole number from 1 to 2147483647"},
        {"--jobs=1.5", "colony: --jobs: '1.5' is not a whole number from 1 to 1024"},
        // An empty attached value is empty: it does not take the next argument.
        {"--html= graphe.csv", "colony: --html: the file's name is empty"},
        {"--trace= graphe.csv", "colony: --trace: the file's name is empty"},
        {"--seed= 42", "colony: --seed: '' is not a seed (0 .. 4294967295)"},
        {"--ants= 4", "colony: --ants: '' is not a whole number"},
        {"--directory= .", "colony: --directory: the directory's name is empty"},
        {"--length-attribute= w", "colony: --length-attribute: the attribute's name is empty"},
        {"--json= 1", "colony: option '--json' doesn't allow an argument"},
        {"-n 1 -r 0.5 -- a.csv --json", "colony: '--json': only one graph file can be given"},
    };
    graph_file(chain_graph);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const program_run r = with(c.args, "1\n0.5\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.first_line) + "\nTry 'colony --help'.\n");
        EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
        EXPECT_FALSE(file_exists(work("test2.dot")));
    }
}

// --seed S --ants N --rate R is the interactive run whose clock read S, with
// answers N and R, minus the two prompts, and writes the same files. The
// interactive run's clock is a stand-in that reads S.
TEST_F(CommandLine, SeededRunIsTheInteractiveRunOfThatSecond) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    how typed_run;
    typed_run.answers = "300\n0.2\n";
    // The preloaded library comes ahead of the AddressSanitizer runtime, which by default refuses
    // to start unless it is loaded first. Turning that check off lets the same test run in a
    // sanitized build.
    typed_run.env = "LD_PRELOAD='" COLONY_FIXED_CLOCK
                    "' COLONY_TEST_CLOCK=1766390400 "
                    "ASAN_OPTIONS=verify_asan_link_order=0";
    const program_run typed = run_with(typed_run);
    // The files must be read before the next run, which writes the same two names in the same
    // directory.
    const std::string files =
        read_file(work("le_plus_court_chemin.txt")) + read_file(work("test2.dot"));
    const program_run seeded = with("--seed 1766390400 --ants 300 --rate 0.2");
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(seeded.status, 0);
    // The prompts follow each other with no line break: the newlines typed after the answers
    // belong to the input and are not echoed into the output.
    const std::string prompts = "number of ants : rate of evaporation [rate < 1 and rate > 0] : ";
    // It stops the test here if the prompts are missing; with a shorter output, the substr below
    // would throw instead of failing clearly.
    ASSERT_EQ(typed.out.rfind(prompts, 0), 0u);
    EXPECT_EQ(typed.out.substr(prompts.size()), seeded.out);
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")) + read_file(work("test2.dot")), files);
    // Another second is another colony: the stand-in clock is really read.
    typed_run.env = "LD_PRELOAD='" COLONY_FIXED_CLOCK
                    "' COLONY_TEST_CLOCK=1766390401 "
                    "ASAN_OPTIONS=verify_asan_link_order=0";
    EXPECT_NE(run_with(typed_run).out.substr(prompts.size()), seeded.out);
}

// The last of a repeated option counts; "-" reads the graph from standard
// input; options that do nothing in a combination are warned about.
TEST_F(CommandLine, TheManyOfAGnuTool) {
    graph_file(chain_graph);
    const nlohmann::json doc =
        nlohmann::json::parse(with("-n 1 -n 7 -r 0.9 -r 0.5 -s 3 -s +2 --no-draw --json").out);
    EXPECT_EQ(doc["ants"], 7);
    EXPECT_EQ(doc["rate"], 0.5);
    EXPECT_EQ(doc["seed"], 2);
    how h;
    h.args = "-n 1 -r 0.5 -s 1 --no-draw --no-matrices -";
    h.answers = chain_graph;
    const program_run piped = run_with(h);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out,
              "number of ants lost : 0\nshortest path is [0] [1] [2] \nwith a cost of 5\n\n");
    // "--" ends the options: what follows is the graph, whatever it looks like.
    write_file(work("--json"), chain_graph);
    const program_run operand = with("-n 1 -r 0.5 -s 1 --no-draw --no-matrices -- --json");
    EXPECT_EQ(operand.status, 0) << operand.err;
    EXPECT_EQ(operand.out, piped.out);
    const struct {
        const char* args;
        const char* said;
    } idle[] = {
        {"--jobs 2 -n 1 -r 0.5 --no-draw",
         "colony: warning: --jobs has no effect without --trials or --heuristic goal\n"},
        {"--trials 2 --pheromone-picture -n 1 -r 0.5",
         "colony: warning: --pheromone-picture has no effect with --trials, which draw nothing\n"},
        {"--trials 2 --format svg -n 1 -r 0.5",
         "colony: warning: --format has no effect with --trials, which draw nothing\n"},
        {"--alpha 2 --q0 0.5 -n 1 -r 0.5 --no-draw",
         "colony: warning: --alpha has no effect on the classic method\n"
         "colony: warning: --q0 has no effect on the classic method\n"},
        {"--method as --q0 0.5 -n 1 -r 0.5 --no-draw",
         "colony: warning: --q0 has an effect on acs alone\n"},
        {"--trace-every 5 -n 1 -r 0.5 --no-draw",
         "colony: warning: --trace-every has no effect without --trace or --html\n"},
        {"--length-attribute w -n 1 -r 0.5 --no-draw",
         "colony: warning: --length-attribute has an effect on edge lists, DOT, GraphML, GML, GEXF "
         "and node-link files alone\n"},
        {"--format svg -n 1 -r 0.5 --no-draw",
         "colony: warning: --format has no effect with --no-draw, which draws nothing\n"},
        {"--matrices --json -n 1 -r 0.5 --no-draw",
         "colony: warning: --matrices has no effect with --json\n"},
        {"--matrices --trials 1 -n 1 -r 0.5",
         "colony: warning: --matrices has no effect with --trials\n"},
    };
    for (const auto& c : idle) {
        SCOPED_TRACE(c.args);
        const program_run r = with(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.said);
    }
}

// The variants ask nothing: the literature's rate and 10000 walks unless
// given; classic keeps its dialogue.
TEST_F(CommandLine, TheVariantsHaveTheirDefaults) {
    graph_file(chain_graph);
    // Spelling out std::pair on the first element is what lets the list's type be deduced; the
    // bare braces after it are then converted to that type. Without it the loop would not compile.
    for (const auto& [method, rate] :
         {std::pair{"as", 0.5}, {"eas", 0.5}, {"ras", 0.1}, {"mmas", 0.02}, {"acs", 0.1}}) {
        SCOPED_TRACE(method);
        const program_run r = with(std::string("--json --no-draw -s 1 --method ") + method);
        EXPECT_EQ(r.status, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["ants"], 10000);
        EXPECT_EQ(doc["rate"], rate);
    }
    // With neither -n nor a variant, the program has to ask, and the empty input cannot answer, so
    // the run ends with status 1. The question is looked for on standard error because --json
    // keeps standard output for the document.
    const program_run classic = with("--json --no-draw -s 1", "");
    EXPECT_EQ(classic.status, 1);
    EXPECT_EQ(classic.err.rfind("number of ants : ", 0), 0u) << classic.err;
    const program_run help = with("--help");
    // The rates promised by the help are tied to those checked above. The newline is part of the
    // searched text, so wrapping this paragraph differently means changing the test too.
    EXPECT_NE(help.out.find("as 0.5, eas 0.5, ras 0.1,\n"), std::string::npos);
}

// --threads beyond an iteration's ants (or the cores) starts no more threads
// than the ants have, for the same answer, and says so once.
TEST_F(CommandLine, ThreadsAreCappedAtTheAntsOfAnIteration) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    how h;
    h.args = "--method mmas --colony-size 2 -n 40 -s 1 --json --no-draw --threads 1024";
    h.env = "LD_PRELOAD='" COLONY_THREAD_COUNT "' COLONY_TEST_THREADS='" + io("threads") +
            "' ASAN_OPTIONS=verify_asan_link_order=0";
    const program_run many = run_with(h);
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(read_file(io("threads")), "t");  // beside the main thread: two walkers
    EXPECT_EQ(many.err,
              "colony: warning: --threads 1024: the 2 ants of an iteration walk on 2 threads, one "
              "each\n");
    const program_run one =
        with("--method mmas --colony-size 2 -n 40 -s 1 --json --no-draw --threads 1");
    const auto walk = [](const std::string& out) {
        return nlohmann::json::parse(out)["best_walk"];
    };
    EXPECT_EQ(walk(many.out), walk(one.out));
}

// A flag takes true or false, as irace writes a flag's setting: true is the
// flag, false its absence or its switch for false; nothing else.
TEST_F(CommandLine, AFlagTakesTrueOrFalse) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const auto doc = [&](const std::string& flags) {  // without the times
        nlohmann::json d = nlohmann::json::parse(
            with("--method mmas --heuristic goal -n 50 -s 1 --json --no-draw " + flags).out);
        d.erase("seconds");
        d["goal_bounds"].erase("seconds");
        return d;
    };
    EXPECT_EQ(doc("--local-search=true"), doc("--local-search"));
    EXPECT_EQ(doc("--local-search=false"), doc(""));
    EXPECT_EQ(doc("--learn=false"), doc("--no-learn"));
    EXPECT_FALSE(doc("--exact=false").contains("exact"));
    EXPECT_EQ(with("--json=yes -n 1 -r 0.5").err,
              "colony: option '--json' doesn't allow an argument\nTry 'colony --help'.\n");
}

// A run given options that finds no path says so in English beside the
// dialogue's own French line; the dialogue alone keeps its line as it is.
TEST_F(CommandLine, ANoPathRunSaysSoInEnglishToo) {
    graph_file("3 0 2\n0 1 1\n");
    const program_run r = with("-n 5 -r 0.5 -s 1 --no-draw --no-matrices");
    EXPECT_EQ(r.out,
              "number of ants lost : 5\nAucun chemin ne peut \xc3\xaatre d\xc3\xa9"
              "fini\nno path from the anthill to the food was found\n");
    const program_run dialogue = run("5\n0.5\n");
    EXPECT_EQ(dialogue.out.find("no path from the anthill"), std::string::npos);
    EXPECT_NE(dialogue.out.find("Aucun chemin ne peut"), std::string::npos);
}

// --help says what the program does whatever the ends, and no line of it
// ends in mid-sentence.
TEST_F(CommandLine, TheHelpSaysWhatItDoesInWholeSentences) {
    const std::string help = with("--help").out;
    EXPECT_NE(help.find("Look for a short path between two nodes of a weighted directed graph"),
              std::string::npos);
    EXPECT_NE(help.find("the answer is the same on\n                        any number\n"),
              std::string::npos)
        << help;
}

// What the learned bound came to, in the JSON and the trace: its value at the
// anthill and, with --exact, how close it is to the distances; lrta lays no
// trails, so none agree; classic learns nothing and says so.
TEST_F(CommandLine, TheJsonAndTheTraceSayWhatTheBoundLearned) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run lrta = with("--method lrta -n 50 -s 1 --exact --json --trace t.jsonl");
    ASSERT_EQ(lrta.status, 0) << lrta.err;
    const nlohmann::json doc = nlohmann::json::parse(lrta.out);
    const nlohmann::json& learned = doc["learned_bound"];
    EXPECT_EQ(learned["anthill"], doc["exact"]["cost"]);
    EXPECT_EQ(learned["anthill_ratio"], 1.0);
    EXPECT_GT(learned["exact_share"].get<double>(), 0.0);
    EXPECT_LE(learned["exact_share"].get<double>(), 1.0);
    EXPECT_GT(learned["visited"].get<int>(), 0);
    EXPECT_TRUE(doc["trail_agreement"]["best_walk"].is_null());
    EXPECT_EQ(doc["best_path"]["length"], doc["exact"]["cost"]);
    const std::string trace = read_file(work("t.jsonl"));
    const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    const nlohmann::json traced = {{"anthill", learned["anthill"]},
                                   {"anthill_ratio", 1.0},
                                   {"exact_share", learned["exact_share"]}};
    EXPECT_EQ(nlohmann::json::parse(last)["learned_bound"], traced);
    // Without --exact, the value alone; without --learn, nothing.
    const nlohmann::json plain =
        nlohmann::json::parse(with("--method mmas --learn -n 100 -s 1 --json").out);
    EXPECT_TRUE(plain["learned_bound"].contains("anthill"));
    EXPECT_FALSE(plain["learned_bound"].contains("anthill_ratio"));
    EXPECT_FALSE(nlohmann::json::parse(with("--method mmas -n 100 -s 1 --json").out)
                     .contains("learned_bound"));
    const program_run classic = with("--learn -n 10 -r 0.5 -s 1 --no-draw --no-matrices");
    EXPECT_EQ(classic.err, "colony: warning: --learn has no effect on the classic method\n");
}

// The JSON names the ends and the landmarks as the file does, where the
// run's own numbers differ from the file's (--from trades node 0's place):
// food_node and landmark_nodes are the run's numbers, as "nodes" gives them.
TEST_F(CommandLine, TheJsonNamesTheEndsAndLandmarksAsTheFileDoes) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const nlohmann::json moved = nlohmann::json::parse(
        with("--from 3 --to 7 --method mmas --heuristic goal --landmarks 2 -n 100 -s 1 --json")
            .out);
    EXPECT_EQ(moved["anthill"], "3");
    EXPECT_EQ(moved["food"], "7");
    EXPECT_EQ(moved["food_node"], 7);
    const nlohmann::json& bounds = moved["goal_bounds"];
    ASSERT_EQ(bounds["landmarks"].size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const int v = bounds["landmark_nodes"][k];
        // Nodes 0 and 3 traded places; the others keep their numbers.
        const int named = v == 0 ? 3 : v == 3 ? 0 : v;
        EXPECT_EQ(bounds["landmarks"][k], std::to_string(named));
    }
    const nlohmann::json plain = nlohmann::json::parse(with("--method mmas -n 10 -s 1 --json").out);
    EXPECT_EQ(plain["anthill"], 0);
    EXPECT_EQ(plain["food"], 7);
}

// Which part of an answer the corridor found: one search an iteration, the
// share of the nodes its corridors held, and whether the best walk came from
// one; a share of 0 holds the corridor to the walks' own nodes, 1 lets it
// grow to its own cap.
TEST_F(CommandLine, TheJsonSaysWhatTheCorridorFound) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    // The parsed document is a temporary that dies at the end of this statement. Declaring wide as
    // a value copies the "corridor" part out in time; a reference would dangle.
    const nlohmann::json wide = nlohmann::json::parse(
        with("--method mmas --local-search --corridor-share 1 -n 500 -s 1 --exact --json")
            .out)["corridor"];
    EXPECT_EQ(wide["searches"], 50);  // 500 walks of 10 an iteration
    // With one search an iteration, the improvements cannot outnumber the 50 searches.
    EXPECT_LE(wide["improved"].get<int>(), 50);
    EXPECT_GT(wide["mean_share_of_nodes"].get<double>(), 0.0);
    EXPECT_LE(wide["mean_share_of_nodes"].get<double>(), 1.0);
    EXPECT_TRUE(wide["best_walk"].is_boolean());
    // Seed, walks and method are the same as in the first run, so the share is the only option
    // that differs when the two means are compared.
    const nlohmann::json doc = nlohmann::json::parse(
        with("--method mmas --local-search --corridor-share 0 -n 500 -s 1 --exact --json").out);
    EXPECT_EQ(doc["corridor_share"], 0.0);
    // Held to the walks' own nodes, the corridors hold less of the graph.
    EXPECT_LT(doc["corridor"]["mean_share_of_nodes"].get<double>(),
              wide["mean_share_of_nodes"].get<double>());
    // The option is left out here to read the default back. Only the echoed setting matters, so 50
    // walks are enough.
    EXPECT_EQ(nlohmann::json::parse(
                  with("--method mmas --local-search -n 50 -s 1 --json").out)["corridor_share"],
              0.05);  // the default
    // Without --local-search the whole "corridor" object is absent, rather than present with
    // zeros.
    EXPECT_FALSE(
        nlohmann::json::parse(with("--method mmas -n 50 -s 1 --json").out).contains("corridor"));
}

// A variant reports its best walk as the path, in every output.
TEST_F(CommandLine, AVariantReportsItsBestWalk) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const nlohmann::json doc = nlohmann::json::parse(
        with("--method mmas --beta 1 --colony-size 5 -n 200 -r 0.1 -s 3 --exact --json").out);
    EXPECT_EQ(doc["method"], "mmas");
    EXPECT_EQ(doc["beta"], 1.0);
    EXPECT_EQ(doc["colony_size"], 5);
    // A setting that belongs to acs alone is left out for mmas. The test uses contains because
    // operator[] on a const document requires the key to exist.
    EXPECT_FALSE(doc.contains("q0"));
    EXPECT_EQ(doc["best_path"]["nodes"], doc["best_walk"]["nodes"]);
    EXPECT_EQ(doc["best_walk"]["length"], 11.0);
    EXPECT_TRUE(doc["optimum_after"].is_number());
    // The text file is written even though the report goes out as JSON. Its wording differs from
    // the console's: no spaces between the nodes, and the cost on the same line.
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [0][2][1][4][7] with a cost of 11\n");
    const program_run console = with("--method acs -n 200 -r 0.1 -s 3 --no-draw --no-matrices");
    EXPECT_EQ(
        console.out,
        "number of ants lost : 0\nshortest path is [0] [2] [1] [4] [7] \nwith a cost of 11\n\n");
    // A negative length is no edge for the variants' ants: said once.
    graph_file("3 0 2\n0 1 2\n1 2 -1\n0 2 5\n");
    // The way 0 1 2 would cost 2 - 1 = 1 against 5 for the direct edge, so the edge the ants
    // refuse lies on the cheaper route. The "(1 here)" in the warning is the number of such edges.
    const program_run negative = with("--method as -n 10 -r 0.1 -s 1 --no-draw --no-matrices");
    EXPECT_NE(negative.err.find("colony: warning: the as ants take no edge of negative length (1 "
                                "here); --exact still counts them\n"),
              std::string::npos)
        << negative.err;
}

// An option that supplies a value removes its question and leaves the other one in place. Prompts
// end without a newline, so the report continues on the prompt's line in the expected text.
TEST_F(CommandLine, OnlyTheQuestionsNotAnsweredAreAsked) {
    graph_file(chain_graph);
    const program_run r = with("-s 1 -r 0.5 --no-draw --no-matrices", "1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "number of ants : number of ants lost : 0\n"
              "shortest path is [0] [1] [2] \nwith a cost of 5\n\n");
    // The first answer, 2, is not between 0 and 1, so it is refused and the rate is asked for
    // again with the shorter prompt; 0.5 is then accepted. This is why two answers are supplied
    // for a single question.
    const program_run rate_only = with("-s 1 -n 1 --no-draw --no-matrices", "2\n0.5\n");
    EXPECT_EQ(rate_only.out.rfind("rate of evaporation [rate < 1 and rate > 0] : "
                                  "[rate < 1 and rate > 0] : number of ants lost : 0\n",
                                  0),
              0u);
}

// Where the graph is read from and where the results go are separate matters: a path to the graph
// moves only the reading, while -C moves both.
TEST_F(CommandLine, AGraphFileNamedAsGivenAndADirectory) {
    std::system(("mkdir -p '" + work("sub") + "'").c_str());
    write_file(work("sub/my graph.csv"), chain_graph);
    // The graph is read from where it is named; the files land in the working directory.
    program_run r = with("-s 1 -n 1 -r 0.5 --no-view 'sub/my graph.csv'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [0][1][2] with a cost of 5\n");
    EXPECT_TRUE(file_exists(work("test2.dot")));
    EXPECT_FALSE(file_exists(work("sub/test2.dot")));
    r = with("-n 1 -r 0.5 sub/none.csv");
    // A graph that cannot be opened is a failure of the run, with status 1 and no pointer to the
    // help, whereas a bad -C below counts as a usage error with status 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "non ouvert\n");
    EXPECT_EQ(r.err, "sub/none.csv: cannot open: No such file or directory\n");
    // -C changes the directory first: the graph and the files are there.
    how h;
    h.args = "-C '" + work("sub") + "' -s 1 -n 1 -r 0.5 --no-draw 'my graph.csv'";
    r = run_with(h);
    EXPECT_EQ(r.status, 0);
    // The earlier run wrote its files one level up, so a file found here can only come from the
    // run with -C.
    EXPECT_TRUE(file_exists(work("sub/le_plus_court_chemin.txt")));
    h.args = "-C '" + work("none") + "'";
    r = run_with(h);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "colony: --directory: cannot change to '" + work("none") +
                         "': No such file or directory\nTry 'colony --help'.\n");
}

// The first run draws the picture without opening it, and the second draws nothing at all; the
// checks tell the two apart by the files left behind.
TEST_F(CommandLine, PartsOfTheRunCanBeLeftOut) {
    graph_file(chain_graph);
    program_run r = with("-s 1 -n 1 -r 0.5 --no-matrices --no-view");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "number of ants lost : 0\nshortest path is [0] [1] [2] \nwith a cost of 5\n\n");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    EXPECT_FALSE(file_exists(viewer_log()));
    // The first run left this file in the directory; unless it is removed, the check that
    // --no-draw writes none would fail on the old copy.
    std::remove(work("test2.dot").c_str());
    r = with("-s 1 -n 1 -r 0.5 --no-draw");
    EXPECT_EQ(r.status, 0);
    // The matrices are printed again because only --no-matrices silences them; --no-draw has no
    // say in it.
    EXPECT_NE(r.out.find("pheromone matrix"), std::string::npos);
    EXPECT_FALSE(file_exists(work("test2.dot")));
    EXPECT_FALSE(file_exists(viewer_log()));
}

// The exact search and the colony are independent, so the table covers the ways they can agree or
// differ: both find a path, only the exact search does, neither does, or only an ant does. In that
// last case the cycle 0 1 0 costs 1 - 2 = -1, so going round it lowers the cost without end and no
// shortest path exists, yet an ant's walk 0 1 2 still has the length 1 + 1 = 2.
TEST_F(CommandLine, ExactShortestPathAndTheComparison) {
    const struct {
        const char* what;
        std::string graph;
        std::string lines;
    } cases[] = {
        {"optimal", chain_graph,
         "exact shortest path is [0] [1] [2] \nwith a cost of 5\nthe colony's path is optimal\n"
         "best walk of an ant: [0] [1] [2], length 5\n"},
        {"no colony path", "3 0 2\n0 1 1\n1 0 1\n0 2 1e300\n",
         "exact shortest path is [0] [2] \nwith a cost of 1e+300\nthe colony found no path\n"
         "no ant walked a path to the food\n"},
        {"unreachable", "3 0 2\n0 1 1\n",
         "exact shortest path: none, the food cannot be reached\n"
         "no ant walked a path to the food\n"},
        {"negative cycle", "3 0 2\n0 1 1\n1 0 -2\n1 2 1\n",
         "exact shortest path: none, a negative cycle can be reached\n"
         "best walk of an ant: [0] [1] [2], length 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph_file(c.graph);
        const program_run r = with("-s 1 -n 1 -r 0.5 --no-matrices --no-draw --exact");
        EXPECT_EQ(r.status, 0);
        // The exact part closes the report, so everything from its first words to the end is
        // compared, and any extra line after it would fail.
        const std::size_t at = r.out.find("exact shortest path");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at), c.lines);
    }
    // A longer route: 0 -> 1 -> 3 costs 9, 0 -> 2 -> 3 costs 6; one ant on
    // a seed that takes the longer one.
    graph_file("4 0 3\n0 1 1\n1 3 8\n0 2 5\n2 3 1\n");
    const program_run r = with("-s 2 -n 1 -r 0.5 --no-matrices --no-draw --exact");
    // The rest of the test depends on seed 2 sending the ant by 0 1 3. If a change to the random
    // draws or to the choice of edges breaks this line, another seed is needed. The gap expected
    // next is (9 - 6) / 6, or 50%.
    ASSERT_NE(r.out.find("shortest path is [0] [1] [3]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("exact shortest path is [0] [2] [3] \nwith a cost of 6\n"
                         "the colony's path costs 9, 50% more than the shortest\n"),
              std::string::npos)
        << r.out;
}

// Standard output has to stay one parseable document even while the program asks a question and
// starts a viewer, so this run provokes both.
TEST_F(CommandLine, JsonIsTheOnlyThingOnStandardOutput) {
    graph_file(chain_graph);
    stand_in("xdg-open", "echo 'the viewer talks'\n");
    // The rate is given but the ants are not, so one question is asked and answered with 2.
    // Drawing stays on, since the viewer would not be started without it.
    const program_run r = with("--json --exact -s 1 -r 0.5", "2\n");
    EXPECT_EQ(r.status, 0);
    // The question and what the viewer printed, on standard error.
    EXPECT_EQ(r.err, "number of ants : the viewer talks\n");
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["graph"], "graphe.csv");
    EXPECT_EQ(doc["nodes"], 3);
    EXPECT_EQ(doc["edges"], 2);
    EXPECT_EQ(doc["food"], 2);
    EXPECT_EQ(doc["ants"], 2);
    EXPECT_EQ(doc["rate"], 0.5);
    EXPECT_EQ(doc["seed"], 1);
    EXPECT_EQ(doc["lost"], 0);
    // The library compares numbers by value, so 5 and 5.0 are equal here: this checks the amounts,
    // not whether they are written as integers or decimals.
    EXPECT_EQ(
        doc["best_path"],
        nlohmann::json::parse(R"({"found": true, "nodes": [0, 1, 2], "cost": 5, "length": 5.0})"));
    EXPECT_EQ(doc["exact"],
              nlohmann::json::parse(R"({"found": true, "nodes": [0, 1, 2], "cost": 5.0})"));
    // JSON arrays compare in order, so the sequence of the file names is checked along with the
    // names.
    EXPECT_EQ(doc["files"], nlohmann::json::parse(
                                R"(["le_plus_court_chemin.txt", "test2.dot", "test2.dot.png"])"));
    EXPECT_GE(doc["seconds"].get<double>(), 0.0);
    EXPECT_EQ(r.out.back(), '\n');
    // The first newline is also the last character, so the document takes exactly one line and a
    // script can read it line by line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line
    graph_file("3 0 2\n0 1 1\n");
    // Node 2 has no edge leading to it, so both the colony and the exact search come back empty.
    // The cost is then null rather than a number such as 0, which could be mistaken for a real
    // cost.
    const nlohmann::json none =
        nlohmann::json::parse(with("--json --exact --no-draw -s 1 -n 1 -r 0.5").out);
    EXPECT_EQ(none["best_path"]["found"], false);
    EXPECT_EQ(none["best_path"]["cost"], nullptr);
    EXPECT_EQ(none["exact"]["reason"], "the food cannot be reached");
    // The text file is written even when no path was found; --no-draw accounts for the two other
    // names missing from the list.
    EXPECT_EQ(none["files"], nlohmann::json::parse(R"(["le_plus_court_chemin.txt"])"));
}

}  // namespace
}  // namespace colony
