// Reading the command line with CLI11: the options, their values under the
// same whole-word rule as typed answers, and the usage errors.
#include "internal/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "output/output.h"
#include "sys/sys.h"

#ifndef COLONY_VERSION
#error "COLONY_VERSION must be defined by the build"
#endif

namespace colony {

namespace {

// A usage error: the message names the option.
struct usage_error {
    // Holds only the middle of the report: the catch clauses of parse_command_line put "colony: "
    // before it and the "Try 'colony --help'." line after it, so the text carries neither.
    std::string message;
};

// The number rules every numeric option shares: a whole number is an
// optional sign and decimal digits; a rate is a decimal number (no
// hexadecimal form, no words such as "inf").
int ants_value(const std::string& text) {
    int value = 0;
    // The scan has more than two outcomes, and they pick the message. A well-formed number that is
    // negative, such as "-3", is told the range just like one too large for an int, while 0 is
    // accepted.
    const scan s = scan_whole_int(text, value);
    if (s == scan::out_of_range || (s == scan::good && value < 0)) {
        throw usage_error{"--ants: '" + text + "' is not a count of ants (0 .. " +
                          std::to_string(std::numeric_limits<int>::max()) + ")"};
    }
    // What is left here did not read as a number at all, so the range would be no help to the
    // user.
    if (s != scan::good) {
        throw usage_error{"--ants: '" + text + "' is not a whole number"};
    }
    return value;
}

// Checks the alphabet alone, not the structure: "1e-3" passes, "inf", "nan" and "0x1p3" fail on
// their letters, but the empty text and "e+-" pass too. Callers must therefore always pair it with
// scan_whole_double, which judges the number itself.
bool decimal_form(const std::string& text) {
    for (const char c : text) {
        if (!(is_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) {
            return false;
        }
    }
    return true;
}

double rate_value(const std::string& text) {
    double value = 0.0;
    // The form is tested first, so a text with other letters never reaches the scan; value is
    // meaningful only once both tests have passed.
    if (!decimal_form(text) || !scan_whole_double(text, value)) {
        throw usage_error{"--rate: '" + text + "' is not a number"};
    }
    // Both ends are excluded: "0" and "1" are refused with this message, "0.5" goes through.
    // Written as a negated conjunction, the test would also refuse a NaN, for which every
    // comparison is false.
    if (!(value > 0.0 && value < 1.0)) {
        throw usage_error{"--rate: '" + text + "' is not strictly between 0 and 1"};
    }
    return value;
}

// A whole number from 1 to `most`, for the option `name`.
int count_value(const char* name, const std::string& text, int most) {
    int value = 0;
    // The range tests run only after a good scan, thanks to the short circuit. Malformed, too
    // small and too large texts share one message that states the limits: with most at 1024, "0",
    // "1025" and "x" are all refused the same way.
    if (scan_whole_int(text, value) != scan::good || value < 1 || value > most) {
        throw usage_error{std::string(name) + ": '" + text + "' is not a whole number from 1 to " +
                          std::to_string(most)};
    }
    return value;
}

// A weight of --alpha or --beta: a decimal number from 0 to 100.
double weight_value(const char* name, const std::string& text) {
    double value = 0.0;
    // Unlike the rate, both ends are allowed, so a weight of 0 or 100 is valid. The negated range
    // test again lets no NaN through.
    if (!decimal_form(text) || !scan_whole_double(text, value) ||
        !(value >= 0.0 && value <= 100.0)) {
        throw usage_error{std::string(name) + ": '" + text + "' is not a number from 0 to 100"};
    }
    return value;
}

unsigned seed_value(const std::string& text) {
    // One leading '+' is dropped, as in the other numbers. A '-' stays in the text and fails the
    // digit test, so "-1" is refused instead of wrapping round to a huge unsigned seed; "++5"
    // fails on its second sign.
    const std::string digits_part = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    unsigned long long value = 0;
    // Starts false for an empty text, which covers both "" and a lone "+": the loop has nothing to
    // read then and the error below is thrown.
    bool digits = !digits_part.empty();
    for (const char c : digits_part) {
        // Once false, the flag stays false for the rest of the text, so a bad character or an
        // overflow cannot be undone by later digits, and value is no longer touched.
        digits = digits && is_digit(c);
        if (digits) {
            value = value * 10 + static_cast<unsigned>(c - '0');
            // Checking after each digit keeps the sum from overflowing: value is at most the
            // unsigned maximum before it is multiplied by ten, which the wider type can hold. With
            // a 32-bit unsigned, "4294967296" reaches 429496729 and then 4294967296, one above the
            // maximum, and is refused there.
            digits = value <= std::numeric_limits<unsigned>::max();
        }
    }
    if (!digits) {
        throw usage_error{"--seed: '" + text + "' is not a seed (0 .. " +
                          std::to_string(std::numeric_limits<unsigned>::max()) + ")"};
    }
    // The loop has already bounded value by the unsigned maximum, so the cast loses nothing.
    return static_cast<unsigned>(value);
}

// The parsing library's errors, in this program's words.
std::string own_words(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::string name = e.get_name();
    if (name == "ExtrasError") {
        // Takes what follows the first ": " and cuts it at the next space, so a message ending in
        // ": --foo bar" yields "--foo" and only the first offending argument is reported.
        std::string first = what.substr(what.find(": ") + 2);
        first = first.substr(0, first.find(' '));
        if (!first.empty() && first[0] == '-') {
            return "unrecognized option '" + first + "'";
        }
        return "'" + first + "': unexpected argument";
    }
    if (name == "ArgumentMismatch") {
        // find_first_of looks for either character, not for the two in sequence, so the cut falls
        // at the first colon or space: a message starting "--ants: 1 required" gives "--ants".
        const std::string option = what.substr(0, what.find_first_of(": "));
        return "option '" + option + "' requires an argument";
    }
    // Any other parse error keeps the library's own wording.
    return what;
}

// Flags take no value: "--json=0" is a usage error, not a way to turn it off.
void refuse_flag_values(const CLI::App& app, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // What follows "--" is an operand, even when it looks like a flag with a value: in "--
        // --json=0" the last word names a file.
        if (arg == "--") {
            return;
        }
        const std::size_t equals = arg.find('=');
        // rfind with position 0 tests the prefix alone. Short options and arguments without '='
        // have nothing to refuse here.
        if (arg.rfind("--", 0) != 0 || equals == std::string::npos) {
            continue;
        }
        const std::string option = arg.substr(0, equals);
        for (const CLI::Option* o : app.get_options()) {
            // An expected minimum of 0 is what tells a flag from an option that takes a value.
            // check_lname wants the name without its dashes: "--json=0" is cut to "--json", then
            // looked up as "json". An unknown name matches nothing and is left for the parse to
            // report.
            if (o->get_expected_min() == 0 && o->check_lname(option.substr(2))) {
                throw usage_error{"option '" + option + "' doesn't allow an argument"};
            }
        }
    }
}

// What "--option=" gives the parsing library as its value: a text no
// argument can hold (a C string ends at its first NUL), turned back into the
// empty value once the line is read. Without it, "--html= graph.csv" would
// take the next argument as the page's name.
const std::string empty_value("\0", 1);

// The arguments the parsing library reads, and the operands after "--".
struct split_arguments {
    std::vector<std::string> options;
    std::vector<std::string> operands;
};

// Starts at 1 to skip the program's name. Both lists keep the order of the command line.
split_arguments split_at_end_of_options(int argc, const char* const* argv) {
    split_arguments split;
    bool operands = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // This test comes first so that only the first "--" is a separator; a second one is an
        // operand like any other word.
        if (operands) {
            split.operands.push_back(arg);
        } else if (arg == "--") {
            operands = true;
        } else if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.find('=') == arg.size() - 1) {
            // "--html=" becomes the two arguments "--html" and empty_value. The condition asks
            // that the first '=' be the last character, so "--html=a=" stays whole and keeps its
            // value "a=", and the length test leaves "--=" alone since it has no name.
            split.options.push_back(arg.substr(0, arg.size() - 1));
            split.options.push_back(empty_value);
        } else {
            split.options.push_back(arg);
        }
    }
    return split;
}

}  // namespace

// The limits and defaults here are plain text, not computed: a change to the 1024 of --jobs, the
// 1000000 of --colony-size, the 0 to 100 of the weights or a default in run_options has to be
// repeated here.
const char* usage_text() {
    return "Usage: colony [OPTION]... [GRAPH]\n"
           "Look for a short path from node 0 to the food node of a weighted directed graph\n"
           "with an ant colony. Reads GRAPH (graphe.csv when not given; - for standard\n"
           "input), asks for the number of ants and the evaporation rate unless they are\n"
           "given, prints the length and pheromone matrices and the best path, writes\n"
           "le_plus_court_chemin.txt and draws the graph as test2.dot and test2.dot.png.\n"
           "\n"
           "  -C, --directory=DIR   change to DIR before anything else; the output files\n"
           "                        land there (default: the working directory)\n"
           "  -n, --ants=N          the number of ants, 0 or more (default: asked; the\n"
           "                        variants make 10000 walks)\n"
           "  -r, --rate=R          the evaporation rate, strictly between 0 and 1\n"
           "                        (default: asked; as 0.5, mmas 0.02, acs 0.1)\n"
           "  -s, --seed=S          seed the generator with S, 0 .. 4294967295 (default:\n"
           "                        the clock's seconds, as the interactive program does)\n"
           "      --no-matrices     do not print the two matrices\n"
           "      --no-draw         write no test2.dot, render and open nothing\n"
           "      --no-view         render the picture but do not open it\n"
           "      --exact           also give the exact shortest path and how far the\n"
           "                        colony's path is from it\n"
           "      --json            print one JSON document on standard output instead of\n"
           "                        the console report; questions go to standard error\n"
           "      --pheromone-picture  also draw what the colony learned: pheromone.dot and\n"
           "                        its picture, the best path red, the exact one blue\n"
           "      --format=FMT      the pictures' format: png or svg (default: png)\n"
           "      --trials=K        run K independent colonies with the seeds S, S + 1, ...\n"
           "                        (0 skipped), a line each and a summary; no matrices,\n"
           "                        no files, no drawing (default: one run)\n"
           "      --jobs=J          run the trials on J threads, 1 .. 1024 (default: one\n"
           "                        per core)\n"
           "      --trace=FILE      write one JSON line per iteration (classic: per block\n"
           "                        of ants) to FILE as the colony goes: walks, lost ants,\n"
           "                        the best lengths and path, the pheromone's spread\n"
           "      --trace-every=K   a record every K iterations (default: 1); classic:\n"
           "                        every K ants (default: at most 200 records)\n"
           "      --html=FILE       write a page that plays the run: the graph with the\n"
           "                        pheromone of each moment, the convergence chart\n"
           "      --method=NAME     how the colony learns: classic (the default), as (Ant\n"
           "                        System), mmas (MAX-MIN Ant System) or acs (Ant Colony\n"
           "                        System); -n is the number of walks for every method\n"
           "      --alpha=A, --beta=B  the variants' weights of pheromone and of\n"
           "                        1 / length, 0 .. 100 (default: 1 and 2)\n"
           "      --colony-size=M   the variants' ants per iteration, 1 .. 1000000\n"
           "                        (default: 10)\n"
           "      --q0=Q            acs: the chance of taking the best edge (default: 0.9)\n"
           "      --local-search    the variants shorten every walk by its own shortcuts,\n"
           "                        and each iteration's best through its corridor\n"
           "      --input-format=FMT  the graph file's format: classic, dimacs (.gr),\n"
           "                        edgelist (.txt, .edges, .edgelist, .tsv), dot (.gv,\n"
           "                        .dot) or graphml (.graphml) (default: from the\n"
           "                        extension, classic otherwise)\n"
           "      --length-attribute=NAME  the DOT attribute or GraphML key of the\n"
           "                        edges' length (default: weight)\n"
           "      --from=NODE, --to=NODE  the anthill and the food, by name or number\n"
           "                        (needed unless the file names them: classic, or a DOT\n"
           "                        or GraphML graph's anthill and food attributes)\n"
           "      --matrices        print the matrices for a graph of another format too\n"
           "      --undirected      every edge goes both ways (DOT and GraphML files say\n"
           "                        so themselves)\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "With no option the program runs its interactive dialogue on graphe.csv.\n"
           "When an option is given twice, the last one counts.\n"
           "\n"
           "Exit status: 0 when the run went through, 1 when the graph was refused, the\n"
           "answers ended or a file could not be written, 2 for a usage error, 130 when\n"
           "trials were interrupted.\n"
           "\n"
           "Environment: COLONY_RENDER_TIMEOUT, the seconds the renderer may take\n"
           "(default: 60; 0: no limit).\n"
           "\n"
           "Examples:\n"
           "  colony                                  the interactive program on graphe.csv\n"
           "  colony -n 300 -r 0.2 -s 42 --exact g.csv  one seeded run, with the optimum\n"
           "  colony --trials 50 -n 1000 -r 0.1 --json g.csv > study.json\n";
}

const char* version_text() {
    // COLONY_VERSION is joined to its neighbours by literal concatenation, so the build must
    // define it as a quoted string, not as a bare number.
    return "colony " COLONY_VERSION
           "\n"
           "Copyright (C) 2026 the colony developers.\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

parsed_command_line parse_command_line(int argc, const char* const* argv, run_options& options,
                                       std::FILE* out, std::FILE* err) {
    CLI::App app{"colony", "colony"};
    app.set_help_flag();  // help and version are this program's own texts
    app.allow_extras();   // unknown options are said in this program's words
    // As in GNU tools, an option given twice counts once: the last time.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool help = false;
    bool version = false;
    // Numbers are bound to strings so that CLI11 converts nothing: the conversion is left to
    // ants_value and its siblings, which apply this program's rules and messages.
    std::string ants;
    std::string rate;
    std::string seed;
    // A list although one graph at most is allowed, so that a surplus name can be counted and
    // quoted.
    std::vector<std::string> graphs;
    std::string trials;
    std::string jobs;
    std::string method_text;
    std::string alpha;
    std::string beta;
    std::string colony_size;
    std::string q0;
    std::string trace_file;
    std::string trace_every;
    std::string html_file;
    // The three negative flags have their own variables and are turned round into options only at
    // the end of a successful reading.
    bool no_matrices = false;
    bool no_draw = false;
    bool no_view = false;
    // Registered as ordinary flags because the built-in help flag was removed above;
    // refuse_flag_values thus covers "--help=1" too.
    app.add_flag("-h,--help", help);
    app.add_flag("-V,--version", version);
    // Options bound straight to the caller's structure are written during the parse, so a later
    // usage error leaves it partly filled. An option that is not given leaves the default in
    // place.
    app.add_option("-C,--directory", options.directory);
    app.add_option("-n,--ants", ants);
    app.add_option("-r,--rate", rate);
    app.add_option("-s,--seed", seed);
    app.add_flag("--no-matrices", no_matrices);
    app.add_flag("--no-draw", no_draw);
    app.add_flag("--no-view", no_view);
    app.add_flag("--exact", options.exact);
    app.add_flag("--json", options.json);
    std::string format;
    app.add_flag("--pheromone-picture", options.pheromone_picture);
    app.add_option("--format", format);
    app.add_option("--trials", trials);
    app.add_option("--jobs", jobs);
    app.add_option("--method", method_text);
    app.add_option("--alpha", alpha);
    app.add_option("--beta", beta);
    app.add_option("--colony-size", colony_size);
    app.add_option("--q0", q0);
    app.add_flag("--local-search", options.local_search);
    app.add_option("--trace", trace_file);
    app.add_option("--trace-every", trace_every);
    app.add_option("--html", html_file);
    std::string format_text;
    std::string from;
    std::string to;
    app.add_option("--input-format", format_text);
    app.add_option("--from", from);
    app.add_option("--to", to);
    app.add_flag("--matrices", options.matrices_asked);
    app.add_flag("--undirected", options.undirected);
    app.add_option("--length-attribute", options.length_attribute);
    // Overrides the TakeLast default set above. Without it a second graph name would silently
    // replace the first, and the check on graphs.size() could never fire.
    app.add_option("graph", graphs)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        // Must come before the parse, since CLI11 itself accepts a value after a flag. The
        // std::min keeps the range valid when argc is 0: it is then empty, otherwise it starts
        // after the program's name.
        refuse_flag_values(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
        split_arguments split = split_at_end_of_options(argc, argv);
        // This overload of App::parse consumes its vector from the back and so expects it
        // reversed: "--ants 5 g.csv" is handed over as "g.csv", "5", "--ants".
        std::vector<std::string> reversed(split.options.rbegin(), split.options.rend());
        app.parse(reversed);
        for (std::string* value :
             {&ants, &rate, &seed, &trials, &jobs, &method_text, &alpha, &beta, &colony_size, &q0,
              &trace_file, &trace_every, &html_file, &format, &format_text, &from, &to,
              &options.directory, &options.length_attribute}) {
            // Has to happen before any value is looked at, so that the emptiness checks below see
            // "--directory=" as empty. A new option that takes text must be added to this list, or
            // its "--name=" form would keep the placeholder as its value.
            if (*value == empty_value) {
                value->clear();
            }
        }
        // Operands after "--" never went through CLI11, which is how a file whose name begins with
        // a dash can be given. They join the other names, so "a.csv -- b.csv" counts as two
        // graphs.
        graphs.insert(graphs.end(), split.operands.begin(), split.operands.end());
        // allow_extras collects unknown arguments here instead of throwing. The check precedes
        // help, so "--help --bogus" is a usage error.
        if (!app.remaining().empty()) {
            const std::string first = app.remaining().front();
            throw usage_error{!first.empty() && first[0] == '-'
                                  ? "unrecognized option '" + first + "'"
                                  : "'" + first + "': unexpected argument"};
        }
        // Returns before the values are checked: "--help --ants=x" prints the help. When both
        // flags are given, help wins.
        if (help || version) {
            // A text longer than the stream's buffer is written, and may fail, here.
            errno = 0;
            // errno was cleared just before, so a nonzero value comes from this write; EIO stands
            // in when the stream failed without setting it. Only standard output is noted, not
            // another stream passed as out.
            if (std::fputs(help ? usage_text() : version_text(), out) == EOF && out == stdout) {
                note_standard_output_error(errno != 0 ? errno : EIO);
            }
            return {false, 0};
        }
        // count tells an option given with an empty value from one not given, where the empty
        // string simply means no change of directory.
        if (app.count("--directory") > 0 && options.directory.empty()) {
            throw usage_error{"--directory: the directory's name is empty"};
        }
        if (app.count("--length-attribute") > 0 && options.length_attribute.empty()) {
            throw usage_error{"--length-attribute: the attribute's name is empty"};
        }
        if (graphs.size() > 1) {
            // Names the second graph, the first one in excess.
            throw usage_error{"'" + graphs[1] + "': only one graph file can be given"};
        }
        // With no name given, options.graph_file keeps its default.
        if (!graphs.empty()) {
            if (graphs[0].empty()) {
                throw usage_error{"the graph file's name is empty"};
            }
            options.graph_file = graphs[0];
        }
        // The decision rests on count, not on the text being empty, so "--ants=" is handed to
        // ants_value instead of passing for an option that was not given.
        if (app.count("--ants") > 0) {
            options.ants = ants_value(ants);
        }
        if (app.count("--rate") > 0) {
            options.rate = rate_value(rate);
        }
        if (app.count("--seed") > 0) {
            options.seed = seed_value(seed);
        }
        if (app.count("--trials") > 0) {
            options.trials = count_value("--trials", trials, std::numeric_limits<int>::max());
        }
        if (app.count("--format") > 0) {
            bool known = false;
            std::string names;
            // One pass both looks for the name and builds the list for the message, so the error
            // text follows picture_formats when a format is added.
            for (const char* name : picture_formats) {
                known = known || format == name;
                names += (names.empty() ? "" : " or ") + std::string(name);
            }
            if (!known) {
                throw usage_error{"--format: '" + format + "' is not a format (" + names + ")"};
            }
            options.format = format;
        }
        if (app.count("--jobs") > 0) {
            // The 0 that means one thread per core is the default only; it cannot be typed, as
            // count_value starts at 1.
            options.jobs = count_value("--jobs", jobs, 1024);
        }
        for (const auto& [option, text, target] :
             {std::tuple{"--trace", &trace_file, &options.trace_file},
              std::tuple{"--html", &html_file, &options.html_file}}) {
            // The tuples hold pointers, so although the list is made of copies, the assignment
            // reaches options itself. Each target stays unset unless its option was given.
            if (app.count(option) > 0) {
                if (text->empty()) {
                    throw usage_error{std::string(option) + ": the file's name is empty"};
                }
                *target = *text;
            }
        }
        if (app.count("--trace-every") > 0) {
            options.trace_every =
                count_value("--trace-every", trace_every, std::numeric_limits<int>::max());
        }
        if (app.count("--input-format") > 0) {
            // The initial value is only a placeholder: f is stored after format_from_name has
            // accepted the name, and a refusal throws.
            input_format f = input_format::classic;
            if (!format_from_name(format_text, f)) {
                throw usage_error{"--input-format: '" + format_text +
                                  "' is not a format (classic, dimacs, edgelist, dot or graphml)"};
            }
            options.graph_format = f;
        }
        if (app.count("--from") > 0) {
            // Stored as typed, with no check here, even when empty: whether such a node exists
            // depends on the graph, which has not been read yet.
            options.from = from;
        }
        if (app.count("--to") > 0) {
            options.to = to;
        }
        // Has to run before the default rate and walks and before the warnings on unused settings,
        // since all of them depend on options.how.
        if (app.count("--method") > 0 && !method_from_name(method_text, options.how)) {
            std::string names;
            const std::vector<method_row>& rows = method_table();
            for (std::size_t k = 0; k < rows.size(); ++k) {
                // The separator goes before each name: none for the first, " or " for the last, ",
                // " between, so four rows read as "a, b, c or d".
                names += std::string(k == 0                 ? ""
                                     : k + 1 == rows.size() ? " or "
                                                            : ", ") +
                         rows[k].name;
            }
            throw usage_error{"--method: '" + method_text + "' is not a method (" + names + ")"};
        }
        // The variants take the literature's rate and a fixed effort; classic asks.
        if (!options.rate) {
            // Only a missing value is filled, so an explicit --rate wins wherever it stands on the
            // line. The number of walks below follows the same rule.
            options.rate = default_rate(options.how);
        }
        if (!options.ants) {
            options.ants = method_info(options.how).walks;
        }
        if (app.count("--alpha") > 0) {
            options.alpha = weight_value("--alpha", alpha);
        }
        if (app.count("--beta") > 0) {
            options.beta = weight_value("--beta", beta);
        }
        if (app.count("--colony-size") > 0) {
            options.colony_size = count_value("--colony-size", colony_size, 1000000);
        }
        if (app.count("--q0") > 0) {
            double value = 0.0;
            // Both ends are allowed, unlike the evaporation rate: 0 and 1 are valid chances.
            if (!decimal_form(q0) || !scan_whole_double(q0, value) ||
                !(value >= 0.0 && value <= 1.0)) {
                throw usage_error{"--q0: '" + q0 + "' is not a number from 0 to 1"};
            }
            options.q0 = value;
        }
        // A setting the method does not use is said, with the methods that do
        // when there is one alone.
        for (const auto& [setting, flag] : {std::pair{"--alpha", uses_alpha},
                                            {"--beta", uses_beta},
                                            {"--colony-size", uses_colony_size},
                                            {"--q0", uses_q0},
                                            {"--local-search", uses_local_search}}) {
            // settings is a set of bits, one for each setting the method uses. No usage_error is
            // thrown from here on, so a line refused with one never prints these warnings first; a
            // warning does not stop the run.
            if (app.count(setting) == 0 || (method_info(options.how).settings & flag) != 0) {
                continue;
            }
            std::vector<const char*> users;
            for (const method_row& row : method_table()) {
                if ((row.settings & flag) != 0) {
                    users.push_back(row.name);
                }
            }
            // The sole user is named only when another variant was chosen; with classic, or when
            // several methods share the setting, the message names the chosen method instead.
            if (options.how != method::classic && users.size() == 1) {
                std::fprintf(err, "colony: warning: %s has an effect on %s alone\n", setting,
                             users.front());
            } else {
                std::fprintf(err, "colony: warning: %s has no effect on the %s method\n", setting,
                             method_name(options.how));
            }
        }
        // Options that would not do anything in this combination.
        if (app.count("--jobs") > 0 && !options.trials) {
            std::fputs("colony: warning: --jobs has no effect without --trials\n", err);
        }
        for (const char* drawing : {"--pheromone-picture", "--format"}) {
            // options.trials is set exactly when --trials was given, its value having been checked
            // above.
            if (app.count(drawing) > 0 && options.trials) {
                std::fprintf(
                    err, "colony: warning: %s has no effect with --trials, which draw nothing\n",
                    drawing);
            }
        }
        if (app.count("--trace-every") > 0 && !options.trace_file && !options.html_file) {
            std::fputs("colony: warning: --trace-every has no effect without --trace or --html\n",
                       err);
        }
        const input_format graph_format =
            options.graph_format.value_or(format_for_file(options.graph_file));
        if (app.count("--length-attribute") > 0 && graph_format != input_format::dot &&
            graph_format != input_format::graphml) {
            std::fputs(
                "colony: warning: --length-attribute has an effect on DOT and GraphML files "
                "alone\n",
                err);
        }
        // --pheromone-picture still uses the format under --no-draw, so it silences the warning.
        // Trials are left out because the loop above has already warned about --format with them.
        if (app.count("--format") > 0 && no_draw && !options.pheromone_picture && !options.trials) {
            std::fputs(
                "colony: warning: --format has no effect with --no-draw, which draws "
                "nothing\n",
                err);
        }
        if (app.count("--matrices") > 0 && (options.json || options.trials)) {
            // When both are given, --json is the one named, so there is a single warning.
            std::fprintf(err, "colony: warning: --matrices has no effect with %s\n",
                         options.json ? "--json" : "--trials");
        }
        // Reached only by a line that was accepted and asked for neither help nor version; on the
        // other paths these three keep the values the caller passed in.
        options.matrices = !no_matrices;
        options.draw = !no_draw;
        options.view = !no_view;
    } catch (const usage_error& e) {
        // Usage errors are thrown inside the try block and end here, so each refused line gives
        // one message and status 2, whatever had already been stored in options.
        std::fprintf(err, "colony: %s\nTry 'colony --help'.\n", e.message.c_str());
        return {false, 2};
    } catch (const CLI::ParseError& e) {
        // Errors from app.parse take the same shape and status, after own_words has rephrased
        // them.
        std::fprintf(err, "colony: %s\nTry 'colony --help'.\n", own_words(e).c_str());
        return {false, 2};
    }
    return {true, 0};
}

}  // namespace colony
