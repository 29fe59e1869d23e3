// Studies through the real executable: one study run here, through GNU
// parallel's local jobs and through its own "remote" login to this
// machine, merged into one table; an interrupted study resumed; bad study
// files refused with the JSON path of the fault; the merge's figures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

class Study : public Program {
  protected:
    void SetUp() override {
        write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
        write_file(work("roads.gr"), read_file(COLONY_EXAMPLES "/roads.gr"));
        write_file(work("roads.changes"), read_file(COLONY_EXAMPLES "/roads.changes"));
        write_file(work("s.json"), R"({
  "graphs": [
    {"name": "example", "file": "graphe.csv"},
    {"name": "closing", "file": "roads.gr", "from": 1, "to": 16, "changes": "roads.changes"}
  ],
  "configs": [
    {"method": "mmas", "local_search": [false, true]},
    {"name": "acs goal", "method": "acs", "heuristic": "goal", "q0": [0.5, 0.9]}
  ],
  "walks": 8000,
  "trials": 12,
  "block": 5
})");
    }

    // The merged table as CSV, its seconds column taken out: the one figure
    // that differs from run to run.
    std::string table_of(const std::string& lines_file) {
        const program_run r = with("--merge --csv " + lines_file);
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream in(r.out);
        std::string out;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::stringstream cells(line);
            for (std::string cell; std::getline(cells, cell, ',');) {
                fields.push_back(cell);
            }
            fields.erase(fields.begin() + 13);  // median_seconds_to_optimum
            for (const std::string& f : fields) {
                out += f + ",";
            }
            out += "\n";
        }
        return out;
    }

    // A file's lines without their seconds (the run's and its best walk's), sorted.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line);
            nlohmann::json without = j;
            without.erase("seconds");
            without.erase("seconds_to_best");
            lines.push_back(without.dump());
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(Study, ThreeEnginesGiveOneTable) {
    const program_run here = with("--study s.json --output here.jsonl");
    ASSERT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(here.out, "");
    const std::string lines = read_file(work("here.jsonl"));
    // 2 graphs x 4 configurations x 12 trials.
    ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 96);
    const program_run plan = with("--study s.json --plan");
    ASSERT_EQ(plan.status, 0) << plan.err;
    std::string expected_plan;
    for (int job = 1; job <= 24; ++job) {  // 8 pairs x 3 blocks of seeds
        expected_plan += "colony --study s.json --job " + std::to_string(job) + "\n";
    }
    EXPECT_EQ(plan.out, expected_plan);
    const program_run local = shell("colony --study s.json --plan | parallel -j 2 > local.jsonl");
    ASSERT_EQ(local.status, 0) << local.err;
    const program_run remote = shell("colony --study s.json --plan | parallel -S : > remote.jsonl");
    ASSERT_EQ(remote.status, 0) << remote.err;
    const std::vector<std::string> own = lines_of(lines);
    EXPECT_EQ(lines_of(read_file(work("local.jsonl"))), own);
    EXPECT_EQ(lines_of(read_file(work("remote.jsonl"))), own);
    const std::string table = table_of("here.jsonl");
    EXPECT_EQ(table_of("local.jsonl"), table);
    EXPECT_EQ(table_of("remote.jsonl"), table);
    // The engines write the jobs as they end: the table keeps the study's order.
    ASSERT_EQ(shell("tac here.jsonl > reversed.jsonl").status, 0);
    EXPECT_EQ(table_of("reversed.jsonl"), table);
    // The settings as the table's last columns, and in each JSON row.
    EXPECT_NE(table.find("epoch2_median_walks,method,rate,alpha,beta,colony_size,q0,p_best,"
                         "local_search,corridor_share,heuristic,deposit,learn,landmarks,"
                         "bound_quality,stop_at_optimum,time_limit,restart_on_change,\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("closing,acs goal q0=0.5,12,"), std::string::npos) << table;
    const nlohmann::json rows = nlohmann::json::parse(with("--merge --json here.jsonl").out);
    EXPECT_EQ(rows["rows"][0]["settings"]["method"], "mmas");
    EXPECT_EQ(rows["rows"][0]["settings"]["local_search"], false);
    // The grid's names, and the changes' epochs in the table.
    EXPECT_NE(table.find("closing,acs goal q0=0.9,12,"), std::string::npos) << table;
    EXPECT_NE(table.find("example,mmas local_search=true,12,"), std::string::npos) << table;
    EXPECT_NE(table.find("epoch2_recovered"), std::string::npos) << table;
    // The lines of the local search say what its corridors held and found;
    // the others say nothing of corridors. Every line carries its settings,
    // as given or by default, and when its best walk came.
    std::istringstream in(lines);
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        const bool searched = line["config"] == "mmas local_search=true";
        const bool acs = line["config"].get<std::string>().rfind("acs goal q0=", 0) == 0;
        EXPECT_EQ(line["method"], acs ? "acs" : "mmas") << text;
        EXPECT_EQ(line["rate"], acs ? 0.1 : 0.02) << text;
        EXPECT_EQ(line["alpha"], 1.0) << text;
        EXPECT_EQ(line["colony_size"], 10) << text;
        EXPECT_EQ(line["local_search"], searched) << text;
        EXPECT_EQ(line["heuristic"], acs ? "goal" : "length") << text;
        EXPECT_EQ(line.contains("q0"), acs) << text;
        EXPECT_EQ(line.contains("landmarks"), acs) << text;
        if (acs) {
            EXPECT_EQ(line["config"], "acs goal q0=" + line["q0"].dump()) << text;
            EXPECT_EQ(line["landmarks"], line["graph"] == "example" ? 8 : 16)
                << text;  // at most the nodes
        }
        EXPECT_EQ(line["stop_at_optimum"], false) << text;
        EXPECT_EQ(line.contains("restart_on_change"), line["graph"] == "closing") << text;
        EXPECT_GE(line["walks_to_best"].get<long long>(), 1) << text;
        EXPECT_LE(line["walks_to_best"].get<long long>(), line["walks"].get<long long>()) << text;
        EXPECT_LE(line["seconds_to_best"].get<double>(), line["seconds"].get<double>()) << text;
        ASSERT_EQ(line.contains("corridor_nodes"), searched) << text;
        ASSERT_EQ(line.contains("corridor_improved"), searched) << text;
        if (searched) {
            EXPECT_GE(line["corridor_nodes"].get<double>(), 2.0) << text;
            EXPECT_GE(line["corridor_improved"].get<double>(), 0.0) << text;
            EXPECT_LE(line["corridor_improved"].get<double>(), 1.0) << text;
            EXPECT_TRUE(line["best_from_corridor"].is_boolean()) << text;
        }
    }
}

TEST_F(Study, AnInterruptedStudyRunsOnlyWhatIsMissing) {
    ASSERT_EQ(with("--study s.json --output full.jsonl").status, 0);
    const std::string full = read_file(work("full.jsonl"));
    // Cut in the middle of job 9's first line, after 8 jobs' lines (34 trials)
    // and one more: job 9 runs again, its first trial not written twice.
    std::size_t at = 0;
    for (int k = 0; k < 35; ++k) {  // 12 trials a pair of graph and configuration: 5, 5, 2
        at = full.find('\n', at) + 1;
    }
    write_file(work("cut.jsonl"), full.substr(0, at) + full.substr(at, 40));
    const program_run resumed = with("--study s.json --output cut.jsonl");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const std::string again = read_file(work("cut.jsonl"));
    EXPECT_EQ(lines_of(again), lines_of(full));  // no trial twice, none missing
    EXPECT_EQ(again.substr(0, at), full.substr(0, at));
    // A study whose output holds every trial runs nothing.
    const program_run nothing = with("--study s.json --output cut.jsonl");
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(read_file(work("cut.jsonl")), again);
}

// The jobs' seeds are the trials' own, 0 skipped, wherever they wrap: each
// job alone, the study at once and a resumed study run the same seeds once.
TEST_F(Study, JobsRunTheTrialsOwnSeeds) {
    for (const char* seed : {"0", "4294967294"}) {
        write_file(
            work("w.json"),
            std::string(R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)") +
                R"("walks":20,"trials":4,"block":2,"seed":)" + seed + "}");
        const auto seeds_of = [](const std::string& text) {
            std::vector<unsigned> seeds;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                seeds.push_back(nlohmann::json::parse(line)["seed"].get<unsigned>());
            }
            std::sort(seeds.begin(), seeds.end());
            return seeds;
        };
        const std::vector<unsigned> expected =
            std::string(seed) == "0" ? std::vector<unsigned>{1, 2, 3, 4}
                                     : std::vector<unsigned>{1, 2, 4294967294u, 4294967295u};
        const program_run all = with("--study w.json");
        ASSERT_EQ(all.status, 0) << all.err;
        EXPECT_EQ(seeds_of(all.out), expected) << seed;
        const program_run first = with("--study w.json --job 1");
        const program_run second = with("--study w.json --job 2");
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(seeds_of(first.out + second.out), expected) << seed;
        // Three lines written: the fourth trial runs, and only it.
        const std::string three = all.out.substr(
            0, all.out.find('\n', all.out.find('\n', all.out.find('\n') + 1) + 1) + 1);
        write_file(work("w.jsonl"), three);
        ASSERT_EQ(with("--study w.json --output w.jsonl").status, 0);
        EXPECT_EQ(seeds_of(read_file(work("w.jsonl"))), expected) << seed;
    }
}

// No output of a run or a study lands on one of its inputs: the study file,
// a study's graph or changes, a run's changes file.
TEST_F(Study, OutputsNeverOverwriteInputs) {
    const std::string study = read_file(work("s.json"));
    const struct {
        const char* args;
        const char* err;
    } cases[] = {
        {"--study s.json --output s.json",
         "colony: the study file 's.json' would be overwritten by --output 's.json'\n"},
        {"--study s.json --output roads.gr",
         "colony: --output 'roads.gr' is an existing file named as a graph (.gr); it is not "
         "overwritten\n"},
        {"--study x.json --output ./mine",
         "colony: graphs[0].file 'mine' would be overwritten by --output './mine'\n"},
        {"--study s.json --output ./roads.changes",
         "colony: graphs[1].changes 'roads.changes' would be overwritten by --output "
         "'./roads.changes'\n"},
        {"-n 10 -r 0.5 --no-draw --changes roads.changes --trace roads.changes roads.gr",
         "colony: the changes file 'roads.changes' would be overwritten by --trace "
         "'roads.changes'\n"},
        {"-n 10 -r 0.5 --no-draw --changes le_plus_court_chemin.txt",
         "colony: the changes file 'le_plus_court_chemin.txt' would be overwritten by "
         "'le_plus_court_chemin.txt', one of the files the run writes itself\n"},
    };
    write_file(work("le_plus_court_chemin.txt"), "10 1 4 closed\n");
    write_file(work("mine"), read_file(work("graphe.csv")));
    write_file(work("x.json"), R"({"graphs":[{"file":"mine"}],"configs":[{"method":"as"}],)"
                               R"("walks":20,"trials":1})");
    for (const auto& c : cases) {
        const program_run r = with(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, std::string(c.err) + "Try 'colony --help'.\n") << c.args;
    }
    EXPECT_EQ(read_file(work("s.json")), study);
    EXPECT_EQ(read_file(work("roads.changes")), read_file(COLONY_EXAMPLES "/roads.changes"));
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")), "10 1 4 closed\n");
    EXPECT_EQ(read_file(work("mine")), read_file(work("graphe.csv")));
}

// One study writes an output at a time: a second one says who holds it and
// stops, or waits with --wait and then runs only what is missing; lines go
// whole into a FIFO, which is never read back.
TEST_F(Study, OneStudyWritesAnOutputAtATime) {
    write_file(work("w.json"), R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)"
                               R"("walks":20,"trials":6,"block":2})");
    {
        const int fd = ::open(work("held.jsonl").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        const program_run r = with("--study w.json --output held.jsonl");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "colony: --output: another study writes to 'held.jsonl' (process " +
                             std::to_string(getpid()) + "); give --wait to wait for it\n");
        EXPECT_EQ(read_file(work("held.jsonl")), "");
        ::close(fd);
    }
    // Three at once, each waiting for the one before: every trial once.
    const program_run three =
        shell("for k in 1 2 3; do colony --study w.json --output o.jsonl --wait & done; wait");
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(lines_of(read_file(work("o.jsonl"))).size(), 6u);
    const program_run merged = with("--merge o.jsonl");
    EXPECT_EQ(merged.err, "");  // no duplicate, no broken line

    ASSERT_EQ(mkfifo(work("fifo").c_str(), 0644), 0);
    const program_run fifo =
        shell("cat fifo > got.jsonl & colony --study w.json --output fifo; s=$?; wait; exit $s");
    ASSERT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_EQ(lines_of(read_file(work("got.jsonl"))).size(), 6u);
}

// A trial line keeps a name as the study gives it, in UTF-8, not escaped.
TEST_F(Study, ALineKeepsANonAsciiNameAsItIs) {
    write_file(work("w.json"), R"({"graphs":[{"name":"Évry–Corbeil","file":"graphe.csv"}],)"
                               R"("configs":[{"name":"µ","method":"as"}],"walks":10,"trials":1})");
    const program_run r = with("--study w.json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("graph":"Évry–Corbeil")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("config":"µ")"), std::string::npos) << r.out;
}

// A study run again on its output after its walks or a configuration
// changed is refused, naming what differs, not reported complete.
TEST_F(Study, AResumeWithOtherSettingsIsRefused) {
    const std::string graphs = R"({"graphs":[{"name":"g","file":"graphe.csv"}],)";
    write_file(work("w.json"), graphs + R"("configs":[{"method":"as"}],"walks":20,"trials":2})");
    ASSERT_EQ(with("--study w.json --output out.jsonl").status, 0);
    EXPECT_EQ(with("--study w.json --output out.jsonl").err,
              "colony: the study is complete: 'out.jsonl' holds all of its 2 trials\n");
    write_file(work("w.json"), graphs + R"("configs":[{"method":"as"}],"walks":30,"trials":2})");
    const program_run walks = with("--study w.json --output out.jsonl");
    EXPECT_EQ(walks.status, 1);
    EXPECT_EQ(walks.err,
              "colony: --output: 'out.jsonl' holds trials of g, as run with other options than "
              "the study gives now (--ants=20 where the study gives --ants=30): give another "
              "--output, or take their lines out of it\n");
    write_file(work("w.json"), graphs + R"("configs":[{"name":"as","method":"as","rate":0.2}],)"
                                        R"("walks":20,"trials":2})");
    const program_run rate = with("--study w.json --output out.jsonl");
    EXPECT_EQ(rate.status, 1);
    EXPECT_NE(rate.err.find("(without --rate=0.2, which the study gives now)"), std::string::npos)
        << rate.err;
    EXPECT_EQ(lines_of(read_file(work("out.jsonl"))).size(), 2u);
}

// --jobs caps the threads of a study run here and of a job alone, and the
// plan's lines carry it: a study of one job of four trials on one thread
// starts no thread beside the main one.
TEST_F(Study, JobsCapTheThreads) {
    write_file(work("w.json"), R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)"
                               R"("walks":20,"trials":4,"block":4})");
    for (const char* args : {"--study w.json --jobs 1", "--study w.json --job 1 --jobs 1"}) {
        how h;
        h.args = args;
        h.env = "LD_PRELOAD='" COLONY_THREAD_COUNT "' COLONY_TEST_THREADS='" + io("threads") +
                "' ASAN_OPTIONS=verify_asan_link_order=0";
        std::remove(io("threads").c_str());
        const program_run r = run_with(h);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines_of(r.out).size(), 4u);
        EXPECT_EQ(read_file(io("threads")), "") << args;
        h.args = std::string(args).substr(0, std::string(args).find(" --jobs")) + " --jobs 3";
        ASSERT_EQ(run_with(h).status, 0);
        EXPECT_EQ(read_file(io("threads")), "tt") << h.args;
    }
    EXPECT_EQ(with("--study w.json --plan --jobs 2").out,
              "colony --study w.json --job 1 --jobs 2\n");
}

// Ctrl-C stops a study: what the output holds is said, and how to go on; a
// study whose output holds every trial says it is complete.
TEST_F(Study, AnInterruptSaysWhatTheOutputHolds) {
    write_file(work("long.json"),
               R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)"
               R"("walks":200000,"trials":1000,"block":1000})");
    std::filesystem::create_directories(io("tmp"));
    const std::string temporary = io("tmp");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        chdir(work_.path().c_str());
        setenv("TMPDIR", temporary.c_str(), 1);  // the jobs' files in the test's own directory
        const int err = open(io("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        signal(SIGINT, SIG_DFL);
        execl(COLONY_EXE, COLONY_EXE, "--study", "long.json", "--output", "o.jsonl",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (!catches_sigint(pid)) {  // the trials are about to start
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the study ended before Ctrl-C";
        sched_yield();
    }
    kill(pid, SIGINT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::size_t held = lines_of(read_file(work("o.jsonl"))).size();
    EXPECT_EQ(read_file(io("stderr")), "colony: interrupted: 'o.jsonl' holds " +
                                           std::to_string(held) +
                                           " of the study's 1000 trials; the same command runs "
                                           "the rest\n");

    write_file(work("w.json"), R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)"
                               R"("walks":20,"trials":2})");
    ASSERT_EQ(with("--study w.json --output w.jsonl").status, 0);
    const program_run again = with("--study w.json --output w.jsonl");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "colony: the study is complete: 'w.jsonl' holds all of its 2 trials\n");
}

// The children of a process, by /proc.
std::vector<pid_t> children_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; in >> child;) {
        children.push_back(child);
    }
    return children;
}

// Whether a process is gone (or a zombie, its end not yet taken).
bool gone(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const std::size_t close = text.rfind(')');
    return !in || close == std::string::npos || text.compare(close + 2, 1, "Z") == 0;
}

// A study started in the background, its temporary files in io("tmp") and
// its words in io("stderr"), once it runs `jobs` jobs whose trials are under
// way.
pid_t study_running(const std::string& work_dir, const std::string& tmp, const std::string& err,
                    const char* study_file, std::size_t jobs) {
    std::filesystem::create_directories(tmp);
    const pid_t pid = fork();
    if (pid == 0) {
        chdir(work_dir.c_str());
        setenv("TMPDIR", tmp.c_str(), 1);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        execl(COLONY_EXE, COLONY_EXE, "--study", study_file, "--output", "o.jsonl", "--jobs", "2",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (;;) {
        const std::vector<pid_t> children = children_of(pid);
        if (children.size() == jobs &&
            std::all_of(children.begin(), children.end(), catches_sigint)) {
            return pid;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) {
            return -1;
        }
        sched_yield();
    }
}

// A job killed by a signal the study did not send (as the kernel's OOM
// killer sends SIGKILL) is named with the signal; the study stops with exit
// status 3, says what its output holds and how to go on, and the same
// command then runs the rest.
TEST_F(Study, AKilledJobIsNamedWithItsSignal) {
    write_file(work("k.json"), R"({"graphs":[{"name":"big","file":"graphe.csv"}],)"
                               R"("configs":[{"method":"as"}],"walks":200000,"trials":200,)"
                               R"("block":100})");
    const pid_t pid = study_running(work_.path(), io("tmp"), io("stderr"), "k.json", 2);
    ASSERT_GT(pid, 0) << read_file(io("stderr"));
    const std::vector<pid_t> children = children_of(pid);
    kill(children[0], SIGKILL);
    kill(children[1], SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string err = read_file(io("stderr"));
    EXPECT_TRUE(std::regex_search(
        err, std::regex("^colony: job [12] \\(big / as\\) was ended by signal 9, Killed \\(the "
                        "kernel sends SIGKILL when memory runs out\\)\n")))
        << err;
    EXPECT_NE(err.find("colony: stopped: 'o.jsonl' holds 0 of the study's 200 trials; the same "
                       "command runs the rest\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::is_empty(io("tmp")));
}

// A study killed outright (SIGKILL, which it cannot catch) leaves no job
// running and no temporary file: each job ends with its study.
TEST_F(Study, AKilledStudyLeavesNoJobAndNoFile) {
    write_file(work("k.json"), R"({"graphs":[{"file":"graphe.csv"}],"configs":[{"method":"as"}],)"
                               R"("walks":200000,"trials":200,"block":100})");
    const pid_t pid = study_running(work_.path(), io("tmp"), io("stderr"), "k.json", 2);
    ASSERT_GT(pid, 0) << read_file(io("stderr"));
    const std::vector<pid_t> children = children_of(pid);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (const pid_t child : children) {
        while (!gone(child)) {  // ended by the kernel's word, at once
            sched_yield();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(io("tmp")));
}

// A file-size limit (ulimit -f) is a write fault like a full disk: said,
// exit status 1, no temporary file left, not death by SIGXFSZ.
TEST_F(Study, AFileSizeLimitIsAWriteFault) {
    for (const auto& [args, said] :
         {std::pair<std::string, std::string>{
              "-n 1 -r 0.5 -s 1 --no-draw --no-matrices",
              "le_plus_court_chemin.txt: cannot write: File too large\n"},
          // The jobs' output and words are files too, which the limit fails.
          {"--study s.json --output o.jsonl", ") failed (exit status 1) and said nothing\n"}}) {
        std::filesystem::remove_all(io("tmp"));
        std::filesystem::create_directories(io("tmp"));
        const std::string cmd = "cd '" + work_.path() + "' && { (ulimit -f 0; TMPDIR='" +
                                io("tmp") + "' exec '" COLONY_EXE "' " + args +
                                ") 2>&1 > /dev/null; echo \"exit $?\"; } | cat > '" + io("said") +
                                "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = read_file(io("said"));
        EXPECT_NE(text.find(said), std::string::npos) << text;
        EXPECT_NE(text.find("exit 1\n"), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::is_empty(io("tmp")));
        std::system(("ls -A '" + work_.path() + "' > '" + io("ls") + "'").c_str());
        EXPECT_EQ(read_file(io("ls")).find(".jsonl."), std::string::npos) << read_file(io("ls"));
        EXPECT_EQ(read_file(io("ls")).find(".txt."), std::string::npos) << read_file(io("ls"));
    }
}

// An output that cannot take the lines (a full device, made here) is said,
// with the exit status 1, and not read back as trials to resume.
TEST_F(Study, AnOutputThatCannotBeWrittenIsSaid) {
    if (mknod(work("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    const program_run r = with("--study s.json --output full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "colony: --output: cannot write 'full'\n");
}

TEST_F(Study, BadStudyFilesGiveTheJsonPathOfTheFault) {
    const struct {
        const char* what;
        const char* text;
        const char* err;
    } cases[] = {
        {"a setting of the wrong kind",
         R"({"graphs": [{"file": "graphe.csv"}], "walks": 10, "trials": 2,
             "configs": [{"method": "as"}, {"method": "eas"}, {"method": "mmas", "alpha": "x"}]})",
         "s.json: configs[2].alpha: not a number\n"},
        {"a list with a bad member, an unknown key, a missing count",
         R"({"graphs": [{"file": "graphe.csv", "colour": 1}], "trials": 2,
             "configs": [{"method": "as", "beta": [1, true]}]})",
         "s.json: walks: missing\n"
         "s.json: graphs[0].colour: not a key of a graph\n"
         "s.json: configs[0].beta[1]: not a number\n"},
        {"a value the option refuses",
         R"({"graphs": [{"file": "graphe.csv"}], "walks": 10, "trials": 2,
             "configs": [{"method": "ras", "ranks": [6, 1]}]})",
         "s.json: configs[0]: --ranks: '1' is not a whole number from 2 to 1000000 (in 'ras "
         "ranks=1')\n"},
        {"two graphs of one name",
         R"({"graphs": [{"name": "g", "file": "graphe.csv"}, {"name": "g", "file": "roads.gr"}],
             "walks": 10, "trials": 2, "configs": [{"method": "as"}]})",
         "s.json: graphs[1].name: 'g' names another graph too\n"},
        {"not a study", "[1, 2]", "s.json: (the file): not an object\n"},
        {"options every job would refuse",
         R"({"graphs": [{"file": "graphe.csv", "input_format": "bogus"}], "walks": 10,
             "trials": 2, "time_limit": -5, "configs": [{"method": "as", "rate": 1}]})",
         "s.json: time_limit: --time-limit: '-5' is not strictly between 0 and 1000000\n"
         "s.json: graphs[0]: --input-format: 'bogus' is not a format (classic, dimacs, edgelist, "
         "dot, graphml, gml, pajek, gexf or node-link)\n"
         "s.json: configs[0]: --rate: '1' is not strictly between 0 and 1 (in 'as')\n"},
        {"a classic configuration without a rate, which a study never asks",
         R"({"graphs": [{"file": "graphe.csv"}], "walks": 10, "trials": 2,
             "configs": [{"name": "plain"}, {"method": "classic", "rate": 0.5}]})",
         "s.json: configs[0]: no rate, and classic has none of its own: a study never asks (in "
         "'plain')\n"},
        {"standard input, and a key twice",
         R"({"graphs": [{"file": "-"}], "walks": 10, "walks": 20, "trials": 2,
             "configs": [{"method": "as"}]})",
         "s.json: walks: given twice in one object\n"
         "s.json: graphs[0].file: '-', standard input, which every job cannot read\n"},
        {"a graph that is not there, an end that is no node",
         R"({"graphs": [{"file": "none.csv"}, {"file": "roads.gr", "from": 1, "to": 99}],
             "walks": 10, "trials": 2, "configs": [{"method": "as"}]})",
         "none.csv: cannot open: No such file or directory\n"
         "colony: --to: no node '99' in roads.gr\n"
         "s.json: graphs[0]: 'none.csv' or a file it names cannot be used, as said above\n"
         "s.json: graphs[1]: 'roads.gr' or a file it names cannot be used, as said above\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work("s.json"), c.text);
        for (const char* how : {"", " --plan"}) {
            const program_run r = with(std::string("--study s.json") + how);
            EXPECT_EQ(r.status, 1) << how;
            EXPECT_EQ(r.out, "") << how;
            EXPECT_EQ(r.err, c.err) << how;
        }
    }
}

// Options that would do nothing with a study, a job or a merge are refused;
// a merge of a directory is said.
TEST_F(Study, OptionsThatDoNothingAreSaid) {
    const struct {
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"--study s.json --job 1 --output o.jsonl", 2,
         "colony: --output has no effect with --job, whose lines go to standard output\nTry "
         "'colony --help'.\n"},
        {"--study s.json --html p.html", 2,
         "colony: --html has no effect with --study, which gives each job its own (--merge "
         "--html draws a study's page)\nTry 'colony --help'.\n"},
        {"--study s.json -n 10", 2,
         "colony: --ants has no effect with --study, which gives each job its own\nTry 'colony "
         "--help'.\n"},
        {"--study s.json --trace t.jsonl", 2,
         "colony: --trace has no effect with --study, which gives each job its own\nTry "
         "'colony --help'.\n"},
        {"--merge --csv --json a.jsonl", 2,
         "colony: --csv and --json: the table is given one way at a time\nTry 'colony "
         "--help'.\n"},
        {"--merge .", 1, "colony: --merge: '.' is a directory, not a study's lines\n"},
        {"--merge --csv=yes a.jsonl", 2,
         "colony: option '--csv' doesn't allow an argument\nTry 'colony --help'.\n"},
    };
    for (const auto& c : cases) {
        const program_run r = with(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_FALSE(file_exists(work("o.jsonl")));
    }
}

// The merge's figures on hand-made lines: a duplicate counted once, the
// optimal share, the gaps' mean and median with their intervals, the walks
// to the optimum, and an epoch's recovery.
TEST_F(Study, TheMergeCountsEachTrialOnce) {
    std::string lines;
    const double lengths[] = {10, 10, 11, 12};
    for (int seed = 1; seed <= 4; ++seed) {
        nlohmann::json line = {
            {"graph", "g"},
            {"config", "c"},
            {"job", 1},
            {"seed", seed},
            {"found", true},
            {"length", lengths[seed - 1]},
            {"optimum", 10.0},
            {"optimum_after", seed <= 2 ? nlohmann::json(seed * 100) : nlohmann::json(nullptr)},
            {"walks", 1000},
            {"lost", 0},
            {"stopped", "walks"},
            {"recovered_after", {seed == 1 ? nlohmann::json(7) : nlohmann::json(nullptr)}},
            {"seconds", 0.5}};
        lines += line.dump() + "\n";
    }
    write_file(work("a.jsonl"), lines);
    write_file(work("b.jsonl"), lines.substr(0, lines.find('\n') + 1) + "not json\n");
    const program_run r = with("--merge --json a.jsonl b.jsonl");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "b.jsonl:2: warning: not a study's trial line (not JSON), skipped\n"
              "colony: warning: 1 duplicate trials (the same graph, configuration and seed) "
              "counted once\n");
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    ASSERT_EQ(doc["rows"].size(), 1u);
    const nlohmann::json& row = doc["rows"][0];
    EXPECT_EQ(row["trials"], 4);
    EXPECT_EQ(row["optimal"], 2);
    EXPECT_DOUBLE_EQ(row["mean_gap_percent"].get<double>(), 7.5);  // 0, 0, 10, 20
    EXPECT_DOUBLE_EQ(row["median_gap_percent"].get<double>(), 5.0);
    EXPECT_LE(row["mean_gap_interval"][0].get<double>(), 7.5);
    EXPECT_GE(row["mean_gap_interval"][1].get<double>(), 7.5);
    EXPECT_GE(row["mean_gap_interval"][0].get<double>(), 0.0);
    EXPECT_LE(row["mean_gap_interval"][1].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(row["median_walks_to_optimum"].get<double>(), 150.0);
    EXPECT_EQ(row["changes"][0]["recovered"], 1);
    EXPECT_EQ(row["changes"][0]["median_recovered_after"], 7.0);
    // --csv is a flag wherever it stands.
    const std::string csv = with("--merge --csv a.jsonl").out;
    EXPECT_EQ(csv.rfind("graph,config,trials,", 0), 0u) << csv;
    EXPECT_EQ(with("--merge a.jsonl --csv").out, csv);
    // The Markdown table gives the same, with the intervals.
    const program_run wide = with("--merge --wide a.jsonl");
    EXPECT_NE(wide.out.find("| g | c | 4 | 50.0 % | 7.50 % ["), std::string::npos) << wide.out;
    EXPECT_NE(wide.out.find("| 150 | 1150 | 0.5 | 25.0 % | 7 |"), std::string::npos) << wide.out;
    // Four gaps are too few for an interval to trust: it says so.
    EXPECT_NE(wide.out.find("7.50 % [0.00, 17.50] (n = 4) |"), std::string::npos) << wide.out;
    EXPECT_EQ(doc["rows"][0]["bootstrap_n"], 4);
    EXPECT_EQ(doc["rows"][0]["bootstrap_small"], true);
    // The expected running time: the walks of all four trials (100 and 200
    // to the optimum, 1000 and 1000 to their end) over the two that reached it.
    EXPECT_EQ(doc["rows"][0]["expected_walks_to_optimum"], 1150.0);
    // The console's: per graph, aligned, within 100 columns for a name of 34
    // characters, the recovery beneath.
    std::string renamed = lines;
    for (std::size_t at; (at = renamed.find("\"config\":\"c\"")) != std::string::npos;) {
        renamed.replace(at, 12, "\"config\":\"as goal ls restart_on_change=false\"");
    }
    write_file(work("long.jsonl"), renamed);
    EXPECT_EQ(with("--merge long.jsonl").out,
              "g: optimum 10; 1 configuration, 4 trials each\n"
              "  Configuration                       Optimal  Mean gap  Median gap  Median walks   "
              "ERT  Seconds\n"
              "  as goal ls restart_on_change=false   50.0 %    7.50 %      5.00 %           150  "
              "1150      0.5\n"
              "  after each change, the trials that found its optimum again and their median "
              "walks:\n"
              "  Configuration                       Epoch 1  walks\n"
              "  as goal ls restart_on_change=false   25.0 %      7\n"
              "\n"
              "Median walks: to the optimum, of the trials that reached it; ERT: the walks of "
              "every trial\n"
              "(to the optimum or to its end) over the trials that reached it.\n");
}

// The tests of three configurations at five seeds, on hand-made lines: every
// two tested once, Friedman's p exact (a chi-squared p at five seeds is far
// off), and the console and the CSV saying which tests ran and their
// adjusted p; each graph's line gives its nodes, edges and optimum.
TEST_F(Study, TheMergeTestsEveryTwoConfigurationsOnce) {
    // Gaps by seed: a always 0, b always above a, c above b at four seeds
    // (b against c: W+ 1.5 of ties, p 0.1875 exact).
    const double lengths[3][5] = {
        {10, 10, 10, 10, 10}, {11, 12, 11, 13, 11}, {12, 13, 11.5, 14, 10.5}};
    const char* names[3] = {"a", "b", "c"};
    std::string lines;
    for (int c = 0; c < 3; ++c) {
        for (int seed = 1; seed <= 5; ++seed) {
            const double length = lengths[c][seed - 1];
            lines += nlohmann::json{{"graph", "g"},
                                    {"config", names[c]},
                                    {"job", c},
                                    {"seed", seed},
                                    {"found", true},
                                    {"length", length},
                                    {"optimum", 10.0},
                                    {"optimum_after", length == 10 ? nlohmann::json(50) : nullptr},
                                    {"walks", 100},
                                    {"nodes", 16},
                                    {"edges", 48},
                                    {"seconds", 0.5}}
                         .dump() +
                     "\n";
        }
    }
    write_file(work("t.jsonl"), lines);
    const nlohmann::json doc = nlohmann::json::parse(with("--merge --json t.jsonl").out);
    const nlohmann::json& graph = doc["graphs"][0];
    std::vector<std::string> pairs;
    for (const nlohmann::json& t : graph["tests"]) {
        pairs.push_back(t["a"].get<std::string>() + t["b"].get<std::string>());
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"ab", "ac", "bc"}));
    EXPECT_EQ(graph["tests"][0]["p"], 0.0625);  // five of five one way: 2 / 32
    EXPECT_EQ(graph["nodes"], 16);
    EXPECT_EQ(graph["edges"], 48);
    EXPECT_EQ(graph["optimum"], 10.0);
    // Ranks a 1 1 1 1 1, b 2 2 2 2 3, c 3 3 3 3 2: by every arrangement of
    // the five seeds' ranks (6^5, Python's itertools), 66 of 7776 are as far,
    // where chi-squared's p for the statistic of 8.4 is e^-4.2 = 0.0150.
    const nlohmann::json& f = graph["friedman"];
    EXPECT_EQ(f["p_kind"], "exact");
    EXPECT_NEAR(f["statistic"].get<double>(), 8.4, 1e-12);
    EXPECT_NEAR(f["p"].get<double>(), 66.0 / 7776, 1e-12);
    EXPECT_NEAR(f["asymptotic_p"].get<double>(), std::exp(-4.2), 1e-12);
    const std::string console = with("--merge t.jsonl").out;
    EXPECT_NE(console.find("g: 16 nodes, 48 edges, optimum 10; 3 configurations, 5 trials each\n"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("  Friedman's test over 5 seeds: chi-squared 8.400, 2 degrees of "
                           "freedom, p 0.00849 (exact)\n"
                           "  Wilcoxon's signed-rank tests against the best by mean rank, p "
                           "adjusted by Holm's over 3 pairs:\n"
                           "  Configuration  Against  Mean rank       p  Holm p\n"
                           "  a              b             1.00  0.0625   0.188\n"
                           "  b              a             2.20  0.0625   0.188\n"
                           "  c              a             2.80  0.0625   0.188\n"),
              std::string::npos)
        << console;
    const std::string csv = with("--merge --csv t.jsonl").out;
    EXPECT_NE(csv.find(",expected_walks_to_optimum,bootstrap_n,nodes,edges,mean_rank,friedman_p,"
                       "friedman_p_kind,compared_with,signed_rank_p,signed_rank_p_holm\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",50,5,16,48,1,0.008487654321,exact,b,0.0625,0.1875\n"), std::string::npos)
        << csv;
}

// A line counts whole or not at all: a bad copy of a seed is skipped with
// what is wrong with it, before the good copy, which then counts; values
// beyond their range are refused, never converted.
// Each line's agreement of the trails counts where it was measured; lines
// written before it was, without the fields, still count for the rest.
TEST_F(Study, TheMergeAveragesTheTrailsAgreement) {
    const nlohmann::json base = {{"graph", "g"},   {"config", "c"},      {"job", 1},
                                 {"seed", 1},      {"walks_asked", 100}, {"found", true},
                                 {"length", 10.0}, {"optimum", 10.0},    {"optimum_after", 5},
                                 {"walks", 100},   {"seconds", 0.5}};
    const auto line = [&](int seed, const nlohmann::json& agreement, const nlohmann::json& exact) {
        nlohmann::json l = base;
        l["seed"] = seed;
        if (!agreement.is_discarded()) {
            l["agreement"] = agreement;
            l["exact_agreement"] = exact;
        }
        return l.dump() + "\n";
    };
    const nlohmann::json none = nlohmann::json(nlohmann::json::value_t::discarded);
    write_file(work("lines.jsonl"),
               line(1, 0.5, 1.0) + line(2, 1.0, nullptr) + line(3, none, none) + line(4, 1.5, 1.0));
    const program_run r = with("--merge --json lines.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "lines.jsonl:4: warning: not a study's trial line (agreement: neither a number "
              "from 0 to 1 nor null), skipped\n");
    const nlohmann::json row = nlohmann::json::parse(r.out)["rows"][0];
    EXPECT_EQ(row["trials"], 3);
    EXPECT_EQ(row["mean_agreement"], 0.75);
    EXPECT_EQ(row["mean_exact_agreement"], 1.0);
}

TEST_F(Study, TheMergeSkipsWholeLines) {
    const nlohmann::json good = {{"graph", "g"},   {"config", "c"},          {"job", 1},
                                 {"seed", 1},      {"walks_asked", 100},     {"found", true},
                                 {"length", 10.0}, {"optimum", 10.0},        {"optimum_after", 5},
                                 {"walks", 100},   {"recovered_after", {3}}, {"seconds", 0.5}};
    const auto with_field = [&](const char* name, const nlohmann::json& value) {
        nlohmann::json line = good;
        line[name] = value;
        return line.dump() + "\n";
    };
    const auto without = [&](const char* name) {
        nlohmann::json line = good;
        line.erase(name);
        return line.dump() + "\n";
    };
    const std::string bad = without("length") + with_field("length", nullptr) + without("seconds") +
                            with_field("recovered_after", "3") +
                            with_field("recovered_after", {-1}) + with_field("seed", 1e20) +
                            with_field("seed", -1) + with_field("job", 1e300) +
                            with_field("walks_asked", 1e300) + with_field("seed", 4294967296.0) +
                            with_field("rate", {0.5});
    write_file(work("lines.jsonl"), bad + good.dump() + "\n");
    const program_run r = with("--merge --json lines.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "lines.jsonl:1: warning: not a study's trial line (length: missing, or not a "
              "number, where the path was found), skipped\n"
              "lines.jsonl:2: warning: not a study's trial line (length: missing, or not a "
              "number, where the path was found), skipped\n"
              "lines.jsonl:3: warning: not a study's trial line (seconds: missing, or not a number "
              "0 or more), skipped\n"
              "lines.jsonl:4: warning: not a study's trial line (recovered_after: not a list), "
              "skipped\n"
              "lines.jsonl:5: warning: not a study's trial line (recovered_after: holds what is "
              "neither a whole number 0 or more nor null), skipped\n"
              "lines.jsonl:6: warning: not a study's trial line (seed: missing, or not a whole "
              "number 0 .. 4294967295), skipped\n"
              "lines.jsonl:7: warning: not a study's trial line (seed: missing, or not a whole "
              "number 0 .. 4294967295), skipped\n"
              "lines.jsonl:8: warning: not a study's trial line (job: not a whole number 0 or "
              "more), skipped\n"
              "lines.jsonl:9: warning: not a study's trial line (walks_asked: not a whole number 0 "
              "or more), skipped\n"
              "lines.jsonl:10: warning: not a study's trial line (seed: missing, or not a whole "
              "number 0 .. 4294967295), skipped\n"
              "lines.jsonl:11: warning: not a study's trial line (rate: not a single value), "
              "skipped\n");
    const nlohmann::json row = nlohmann::json::parse(r.out)["rows"][0];
    EXPECT_EQ(row["trials"], 1);
    EXPECT_EQ(row["optimal"], 1);

    // Equal gaps: every resample's median is theirs, and so is its interval.
    std::string lines;
    for (int seed = 1; seed <= 4; ++seed) {
        nlohmann::json line = good;
        line["seed"] = seed;
        line["length"] = 11.0;
        lines += line.dump() + "\n";
    }
    write_file(work("same.jsonl"), lines);
    const nlohmann::json even = nlohmann::json::parse(with("--merge --json same.jsonl").out);
    EXPECT_EQ(even["rows"][0]["median_gap_interval"], nlohmann::json::parse("[10.0,10.0]"));
    EXPECT_EQ(even["rows"][0]["mean_gap_interval"], nlohmann::json::parse("[10.0,10.0]"));
}

}  // namespace
}  // namespace colony
