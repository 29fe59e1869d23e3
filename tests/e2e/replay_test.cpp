// End-to-end checks of how a run is replayed: the trace file's records, as
// the colony goes and after Ctrl-C, and the HTML report opened in the real
// headless Chromium, with the graph laid out by the real Graphviz.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

std::vector<nlohmann::json> records_of(const std::string& text) {
    std::vector<nlohmann::json> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        records.push_back(nlohmann::json::parse(line));  // throws on a broken record
    }
    return records;
}

// What every trace holds, whatever the method: walks that grow, a best so
// far that never gets longer, an entropy and agreements within [0, 1], and a
// last record that agrees with the run's JSON document.
void expect_a_sound_trace(const std::vector<nlohmann::json>& records, const nlohmann::json& doc) {
    ASSERT_FALSE(records.empty());
    long long walks = 0;
    double best = HUGE_VAL;
    nlohmann::json nodes;  // the best walk's, given by a record only when they change
    for (const nlohmann::json& r : records) {
        EXPECT_GT(r["walks"].get<long long>(), walks);
        walks = r["walks"];
        if (!r["best_so_far"].is_null()) {
            EXPECT_LE(r["best_so_far"]["length"].get<double>(), best);
            best = r["best_so_far"]["length"];
            if (r["best_so_far"].contains("nodes")) {
                EXPECT_NE(r["best_so_far"]["nodes"], nodes);
                nodes = r["best_so_far"]["nodes"];
            }
        }
        EXPECT_LE(r["pheromone"]["min"].get<double>(), r["pheromone"]["max"].get<double>());
        EXPECT_GE(r["pheromone"]["entropy"].get<double>(), 0.0);
        EXPECT_LE(r["pheromone"]["entropy"].get<double>(), 1.0);
        for (const auto& [along, share] : r["trail_agreement"].items()) {
            if (!share.is_null()) {
                EXPECT_GE(share.get<double>(), 0.0) << along;
                EXPECT_LE(share.get<double>(), 1.0) << along;
            }
        }
        if (!r["hops"]["mean"].is_null()) {
            EXPECT_GE(r["hops"]["mean"].get<double>(), 1.0);
        }
    }
    const nlohmann::json& last = records.back();
    // What the trails learned, as the run's report gives it at its end.
    EXPECT_EQ(last["trail_agreement"], doc["trail_agreement"]);
    EXPECT_EQ(last["hops"]["best"], doc["best_walk"]["nodes"].size() - 1);
    EXPECT_EQ(last["walks"], doc["ants"]);
    EXPECT_EQ(last["lost"], doc["lost"]);
    EXPECT_EQ(last["best_so_far"]["length"], doc["best_walk"]["length"]);
    EXPECT_EQ(nodes, doc["best_walk"]["nodes"]);
}

// The end-to-end fixture under this file's name.
class Replay : public Program {};

TEST_F(Replay, TheTraceFollowsTheRun) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const struct {
        const char* args;
        std::size_t records;
    } cases[] = {
        {"-n 300", 150},                              // at most 200: every 2 ants
        {"-n 300 --trace-every 50", 6},               // 50, 100, ..., 300
        {"-n 301 --trace-every 100", 4},              // and the last ant's
        {"-n 300 --method mmas", 30},                 // one an iteration of 10 ants
        {"-n 95 --method acs --colony-size 10", 10},  // the last iteration has 5
        {"-n 300 --method as --trace-every 4", 8},    // iterations 4, 8, ..., 28 and the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const program_run r =
            with(std::string(c.args) + " -r 0.2 -s 3 --no-draw --exact --json --trace trace.jsonl");
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        const std::vector<nlohmann::json> records = records_of(read_file(work("trace.jsonl")));
        EXPECT_EQ(records.size(), c.records);
        expect_a_sound_trace(records, doc);
        EXPECT_FALSE(records.front().contains("trial"));
        EXPECT_EQ(doc["files"],
                  (std::vector<std::string>{"le_plus_court_chemin.txt", "trace.jsonl"}));
    }
    // With trials, each trial's records in trial order, with its number.
    const program_run t =
        with("--trials 3 -n 40 -r 0.2 -s 3 --exact --json --trace-every 10 --trace trace.jsonl");
    ASSERT_EQ(t.status, 0) << t.err;
    const nlohmann::json doc = nlohmann::json::parse(t.out);
    const std::vector<nlohmann::json> records = records_of(read_file(work("trace.jsonl")));
    ASSERT_EQ(records.size(), 12u);
    for (int trial = 0; trial < 3; ++trial) {
        const std::vector<nlohmann::json> own(records.begin() + 4 * trial,
                                              records.begin() + 4 * trial + 4);
        for (const nlohmann::json& r : own) {
            EXPECT_EQ(r["trial"], trial + 1);
        }
        expect_a_sound_trace(own, doc["trials"][static_cast<std::size_t>(trial)]);
    }
    // Named nodes come with their names.
    write_file(work("g.txt"), "s a 1\na t 1\n");
    ASSERT_EQ(with("--from s --to t -n 5 -r 0.2 -s 3 --no-draw --trace trace.jsonl g.txt").status,
              0);
    const std::vector<nlohmann::json> named = records_of(read_file(work("trace.jsonl")));
    EXPECT_EQ(named.front()["best_so_far"]["names"], (std::vector<std::string>{"s", "a", "t"}));
    EXPECT_FALSE(named.back()["best_so_far"].contains("names"));  // unchanged since
    // A run in which no ant can walk (the food cut off) has its one moment, its end.
    write_file(work("graphe.csv"), "3 0 2\n0 1 4\n");
    for (const char* method : {"classic", "mmas"}) {
        SCOPED_TRACE(method);
        ASSERT_EQ(with(std::string("--method ") + method +
                       " -n 30 -r 0.2 -s 3 --no-draw --trace trace.jsonl")
                      .status,
                  0);
        const std::vector<nlohmann::json> cut_off = records_of(read_file(work("trace.jsonl")));
        ASSERT_EQ(cut_off.size(), 1u);
        EXPECT_EQ(cut_off.front()["walks"], 30);
        EXPECT_EQ(cut_off.front()["lost"], 30);
    }
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    // A trace that cannot be written stops the run before it starts.
    const program_run bad = with("-n 5 -r 0.2 --no-draw --trace no/such/dir/t.jsonl");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "no/such/dir/t.jsonl: cannot write: No such file or directory\n");
    EXPECT_EQ(bad.out, "");
}

// Ctrl-C in the middle of a run leaves the records written so far, each
// whole: the trace is written a record at a time as the colony goes.
TEST_F(Replay, ARunStoppedByCtrlCLeavesAValidTrace) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        chdir(work_.path().c_str());
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        signal(SIGINT, SIG_DFL);
        execl(COLONY_EXE, COLONY_EXE, "-n", "2000000000", "-r", "0.2", "-s", "1", "--no-draw",
              "--no-matrices", "--trace-every", "1000", "--trace", "trace.jsonl",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once three records are there, the colony is well under way.
    int status = 0;
    for (;;) {
        const std::string text = read_file(work("trace.jsonl"));
        if (std::count(text.begin(), text.end(), '\n') >= 3) {
            break;
        }
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended before Ctrl-C";
        sched_yield();
    }
    kill(pid, SIGINT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    const std::string text = read_file(work("trace.jsonl"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<nlohmann::json> records = records_of(text);
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k]["walks"], 1000 * static_cast<long long>(k + 1));
    }
}

// The page as Chromium leaves it once its scripts ran, and what Chromium
// said on the console (nothing, for a sound page).
struct browsed {
    std::string dom;
    std::string console;
};

class ReplayPage : public Program {
  protected:
    void SetUp() override {
        if (std::system("command -v chromium > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
        }
    }

    browsed browse(const std::string& page, const std::string& fragment = "") {
        const std::string cmd =
            // A page may read another file's page: the test's frame around the report.
            "chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files "
            "--user-data-dir='" +
            io("chrome") +
            "' --enable-logging=stderr --v=0 --virtual-time-budget=10000 --window-size=1400,1000 "
            "--dump-dom 'file://" +
            page + fragment + "' > '" + io("dom") + "' 2> '" + io("chrome.log") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        browsed b{read_file(io("dom")), ""};
        std::istringstream log(read_file(io("chrome.log")));
        for (std::string line; std::getline(log, line);) {
            if (line.find(":CONSOLE") != std::string::npos) {
                b.console += line + "\n";
            }
        }
        return b;
    }

    // The page of a study of the example graph and the road grid with these
    // configurations, walks and trials, opened: it ran without a word on the
    // console or an error. Its lines are left in r.jsonl.
    // `more`: further graphs ("" for none), roads.changes at hand.
    browsed study_page(const std::string& configs, const std::string& more = "") {
        write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
        write_file(work("roads.gr"), read_file(COLONY_EXAMPLES "/roads.gr"));
        write_file(work("roads.changes"), read_file(COLONY_EXAMPLES "/roads.changes"));
        write_file(work("s.json"), R"({"graphs": [{"name": "example", "file": "graphe.csv"},
            {"name": "roads", "file": "roads.gr", "from": 1, "to": 16})" +
                                       more + "], " + configs + "}");
        EXPECT_EQ(with("--study s.json --output r.jsonl").status, 0);
        const program_run merged = with("--merge --html study.html r.jsonl");
        EXPECT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(merged.out, "");
        browsed page = browse(work("study.html"));
        EXPECT_EQ(page.console, "");
        EXPECT_EQ(page.dom.find("data-errors"), std::string::npos);
        EXPECT_NE(page.dom.find("data-ready=\"yes\""), std::string::npos);
        return page;
    }
};

// The attribute `name` of every element of `tag` whose attributes match `has`.
std::vector<std::map<std::string, std::string>> elements(const std::string& dom,
                                                         const std::string& tag,
                                                         const std::string& has) {
    std::vector<std::map<std::string, std::string>> found;
    const std::regex element("<" + tag + "\\b([^>]*)>");
    const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), element);
         it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1];
        if (attributes.find(has) == std::string::npos) {
            continue;
        }
        std::map<std::string, std::string> values;
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a) {
            values[(*a)[1]] = (*a)[2];
        }
        found.push_back(values);
    }
    return found;
}

// The report of the example graph: one path per edge, a slider of 100
// frames, and once the slider is moved to its end the widths of the final
// pheromone (which the console's matrix prints), other than the first
// frame's; the charts drawn, and no word on the console.
TEST_F(ReplayPage, ThePagePlaysTheRunInABrowser) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run r = with(
        "-n 300 -r 0.2 -s 42 --no-draw --exact --html report.html "
        "--trace trace.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    // The final pheromone, as the console prints it (two decimals).
    std::map<std::pair<int, int>, double> final_levels;
    const std::size_t matrix = r.out.find("pheromone matrix");
    ASSERT_NE(matrix, std::string::npos);
    std::istringstream rows(r.out.substr(matrix));
    std::string line;
    std::getline(rows, line);
    std::getline(rows, line);
    std::getline(rows, line);
    for (int from = 0; from < 8 && std::getline(rows, line); ++from) {
        std::istringstream cells(line.substr(line.find('|') + 1));
        for (int to = 0; to < 8; ++to) {
            cells >> final_levels[{from, to}];
        }
    }
    // Opened at the first frame, after 4 ants.
    const browsed first = browse(work("report.html"), "#frame=0");
    EXPECT_EQ(first.console, "");
    EXPECT_NE(first.dom.find("data-ready=\"yes\""), std::string::npos);
    EXPECT_NE(first.dom.find("data-chart=\"drawn\""), std::string::npos);
    // The trails' agreement, along the best walk and the exact path.
    EXPECT_NE(first.dom.find("data-agreement-lines=\"2\""), std::string::npos);
    EXPECT_EQ(first.dom.find("data-errors"), std::string::npos);
    const auto sliders = elements(first.dom, "input", "id=\"frame\"");
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(sliders[0].at("max"), "99");
    EXPECT_NE(first.dom.find("frame 1 of 100: 4 walks"), std::string::npos);
    // Then the slider moved to its end, as a user drags it: a page that holds
    // the report in a frame sets the slider, sends it an input event, and
    // keeps what the report then shows.
    write_file(
        work("moved.html"),
        "<!DOCTYPE html><html><body><iframe id=\"page\" src=\"report.html#frame=0\" "
        "width=\"1000\" height=\"800\"></iframe><script>\n"
        "document.getElementById('page').addEventListener('load', function () {\n"
        "  const d = this.contentDocument;\n"
        "  const slider = d.getElementById('frame');\n"
        "  slider.value = slider.max;\n"
        "  slider.dispatchEvent(new Event('input'));\n"
        "  const label = document.createElement('p');\n"
        "  label.textContent = d.getElementById('frame-label').textContent;\n"
        "  document.body.appendChild(label);\n"
        "  document.body.appendChild(document.importNode(d.getElementById('graph'), true));\n"
        "});\n</script></body></html>\n");
    const browsed last = browse(work("moved.html"));
    EXPECT_EQ(last.console, "");
    const auto edges = elements(last.dom, "path", "class=\"edge");
    ASSERT_EQ(edges.size(), 15u);  // the example's 15 edges
    double highest = 0.0;
    for (const auto& e : edges) {
        highest = std::max(highest, std::stod(e.at("data-level")));
    }
    for (const auto& e : edges) {
        const double level = std::stod(e.at("data-level"));
        const int from = std::stoi(e.at("data-from"));
        const int to = std::stoi(e.at("data-to"));
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        EXPECT_NEAR(level, final_levels.at({from, to}), 0.0051);
        const bool best = e.at("class").find("best") != std::string::npos;
        EXPECT_NEAR(std::stod(e.at("stroke-width")),
                    std::max(1.0 + 7.0 * level / highest, best ? 3.0 : 0.0), 0.006);
    }
    // The best path so far is red, the exact one dashed: both [0] [2] [1] [4] [7] here.
    EXPECT_EQ(elements(last.dom, "path", "best").size(), 4u);
    EXPECT_EQ(elements(last.dom, "path", "class=\"exact-path\" display=\"inline\"").size(), 4u);
    // The trace's last record agrees with the page's last frame.
    const nlohmann::json record = records_of(read_file(work("trace.jsonl"))).back();
    EXPECT_NE(last.dom.find("frame 100 of 100: 300 walks, " +
                            std::to_string(record["lost"].get<int>()) + " lost, best so far 11"),
              std::string::npos);
    EXPECT_EQ(record["best_so_far"]["length"], 11.0);
    // The first frame showed other levels.
    const auto early = elements(first.dom, "path", "class=\"edge");
    ASSERT_EQ(early.size(), edges.size());
    int changed = 0;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        changed += early[k].at("data-level") != edges[k].at("data-level") ? 1 : 0;
    }
    EXPECT_GE(changed, 10);
}

// With trials: trial 1 played, one line per trial, the median, trial 1's
// pheromone entropy and the optimum on the chart. A graph beyond the drawing limit gets the chart
// and the table, and a line that says why there is no graph.
TEST_F(ReplayPage, TrialsAndLargeGraphsHaveTheirPage) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    ASSERT_EQ(with("--trials 5 -n 200 -r 0.2 -s 1 --exact --html trials.html").status, 0);
    const browsed trials = browse(work("trials.html"));
    EXPECT_EQ(trials.console, "");
    EXPECT_NE(trials.dom.find("data-chart-lines=\"8\""), std::string::npos);
    EXPECT_NE(trials.dom.find("data-chart=\"drawn\""), std::string::npos);
    EXPECT_EQ(elements(trials.dom, "path", "class=\"edge").size(), 15u);
    EXPECT_NE(trials.dom.find("frame 100 of 100: 200 walks"), std::string::npos);
    // 700 nodes, a chain and three more edges from each: 2799 edges.
    std::string big = "700 0 699\n";
    for (int v = 0; v < 700; ++v) {
        if (v + 1 < 700) {
            big += std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
        }
        for (int k = 1; k <= 3; ++k) {
            big += std::to_string(v) + " " + std::to_string((v * 7 + k * 101) % 700) + " 3\n";
        }
    }
    write_file(work("big.csv"), big);
    const program_run r = with("-n 50 -r 0.2 -s 1 --no-draw --no-matrices --html big.html big.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const browsed page = browse(work("big.html"));
    EXPECT_EQ(page.console, "");
    EXPECT_NE(page.dom.find("The graph is not drawn: it has 2"), std::string::npos);
    EXPECT_EQ(page.dom.find("<svg id=\"graph\""), std::string::npos);
    EXPECT_NE(page.dom.find("data-chart=\"drawn\""), std::string::npos);
}

// A run with changes: the edge closed is dashed grey in the frames of its
// epoch, its new length is on its hover text once it reopened, the frame
// says its epoch, and the chart has the stepping optimum and a line per change.
TEST_F(ReplayPage, TheChangesOfTheNetworkAreSeenOnThePage) {
    write_file(work("graphe.csv"), "4 0 3\n0 1 1\n1 3 1\n0 2 5\n2 3 5\n");
    write_file(work("c.txt"), "200 1 3 closed\n600 1 3 4\n");
    const program_run r =
        with("--method mmas -n 1000 -s 1 --no-draw --exact --changes c.txt --html report.html");
    ASSERT_EQ(r.status, 0) << r.err;
    const browsed during = browse(work("report.html"), "#frame=30");
    EXPECT_EQ(during.console, "");
    EXPECT_EQ(during.dom.find("data-errors"), std::string::npos);
    EXPECT_NE(during.dom.find("frame 31 of 100: 310 walks, 0 lost, best so far 10, epoch 1 of 2"),
              std::string::npos);
    const auto closed = elements(during.dom, "path", "closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].at("data-from"), "1");
    EXPECT_EQ(closed[0].at("data-to"), "3");
    EXPECT_NE(during.dom.find("1 \u2192 3: closed"), std::string::npos);
    // best so far, the entropy, the optimum and the two changes, the
    // changes in front of every line, the optimum next; the frame marked;
    // the walks called walks.
    EXPECT_NE(during.dom.find("data-chart-lines=\"5\""), std::string::npos);
    EXPECT_NE(during.dom.find("data-chart-order=\"frame shown|pheromone entropy (right)|best so "
                              "far|optimum|change of the network\""),
              std::string::npos);
    EXPECT_NE(during.dom.find("data-frame-mark=\"310\""), std::string::npos);
    EXPECT_NE(during.dom.find("<td>walks</td><td>1000</td>"), std::string::npos);
    EXPECT_NE(during.dom.find("data-chart=\"drawn\""), std::string::npos);
    // Each frame draws its own epoch's exact path, and the legend names the closed edge.
    const auto exact_shown = [](const std::string& dom) {
        std::set<std::string> shown;
        for (const auto& path : elements(dom, "path", "exact-path")) {
            if (path.at("display") == "inline") {
                shown.insert(path.at("data-from") + ">" + path.at("data-to"));
            }
        }
        return shown;
    };
    EXPECT_EQ(exact_shown(during.dom), (std::set<std::string>{"0>2", "2>3"}));
    EXPECT_NE(during.dom.find("closed by a change"), std::string::npos);
    EXPECT_NE(during.dom.find("c.txt, 2 epochs, trails kept"), std::string::npos);
    const browsed after = browse(work("report.html"), "#frame=last");
    EXPECT_EQ(after.console, "");
    EXPECT_EQ(exact_shown(after.dom), (std::set<std::string>{"0>1", "1>3"}));
    EXPECT_TRUE(elements(after.dom, "path", "closed").empty());
    EXPECT_NE(after.dom.find("1 \u2192 3: length 4 (was 1)"), std::string::npos);
    EXPECT_NE(after.dom.find("epoch 2 of 2"), std::string::npos);
}

// What a new reader needs of a run's page: the colony's answer (the path the
// console reports) drawn at the last frame, the optimum in front of the
// best so far, whole ticks for whole lengths, the frame shown marked on
// both charts, and one line that says what the trails' chart measures.
TEST_F(ReplayPage, ARunsPageShowsTheColonysAnswerAndTheFrameShown) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run r = with("-n 300 -r 0.2 -s 42 --no-draw --exact --html report.html");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t said = r.out.find("shortest path is ");
    ASSERT_NE(said, std::string::npos);
    const std::string line = r.out.substr(said, r.out.find('\n', said) - said);
    const auto answer_edges =
        static_cast<std::size_t>(std::count(line.begin(), line.end(), '[') - 1);
    const auto answer_shown = [](const std::string& dom) {
        return elements(dom, "path", "class=\"answer-path\" display=\"inline\"").size();
    };
    const browsed first = browse(work("report.html"), "#frame=0");
    EXPECT_EQ(first.console, "");
    EXPECT_EQ(answer_shown(first.dom), 0u);
    EXPECT_NE(first.dom.find("data-frame-mark=\"4\""), std::string::npos);
    const browsed last = browse(work("report.html"), "#frame=last");
    EXPECT_EQ(last.console, "");
    EXPECT_EQ(answer_shown(last.dom), answer_edges);
    EXPECT_NE(last.dom.find("data-frame-mark=\"300\""), std::string::npos);
    EXPECT_NE(last.dom.find("data-chart-order=\"frame shown|pheromone entropy (right)|best so "
                            "far|optimum\""),
              std::string::npos);
    const auto body = elements(last.dom, "body", "data-y-ticks");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].at("data-y-ticks").find('.'), std::string::npos)
        << body[0].at("data-y-ticks");
    EXPECT_NE(last.dom.find("where the strongest trail leads on along it"), std::string::npos);
}

// A study's page: for each graph three charts of one line per
// configuration, the run-time distribution against the walks rising to the
// configuration's optimal share in the merged table, the signed-rank tests
// with Holm's adjustment, Friedman's test, and no word on the console.
TEST_F(ReplayPage, AStudysPageDrawsItsDistributions) {
    const browsed page = study_page(R"("configs": [{"method": "as", "rate": [0.1, 0.9]},
                                                  {"method": "mmas"}],
                                     "walks": 300, "trials": 30)");
    const nlohmann::json table = nlohmann::json::parse(with("--merge --json r.jsonl").out);
    EXPECT_NE(page.dom.find("data-charts=\"6\""), std::string::npos);
    const auto canvases = elements(page.dom, "canvas", "data-lines");
    ASSERT_EQ(canvases.size(), 6u);
    for (const auto& c : canvases) {
        EXPECT_EQ(c.at("data-lines"), "3");
    }
    // The walks' distributions (the first chart of each graph) end at the
    // optimal shares, in the table's order.
    for (int g = 0; g < 2; ++g) {
        std::istringstream finals(canvases[static_cast<std::size_t>(g * 3)].at("data-final"));
        for (int k = 0; k < 3; ++k) {
            const nlohmann::json& row = table["rows"][static_cast<std::size_t>(g * 3 + k)];
            std::string final;
            std::getline(finals, final, ',');
            EXPECT_NEAR(std::stod(final),
                        100.0 * row["optimal"].get<double>() / row["trials"].get<double>(), 1e-5)
                << row;
        }
    }
    EXPECT_NE(page.dom.find("Wilcoxon signed-rank tests"), std::string::npos);
    EXPECT_NE(page.dom.find("<td>as rate=0.1</td><td>as rate=0.9</td><td>30</td>"),
              std::string::npos);
    EXPECT_NE(page.dom.find("<th>p (Holm)</th>"), std::string::npos);
    EXPECT_NE(page.dom.find("Friedman's test and the critical difference"), std::string::npos);
    EXPECT_NE(page.dom.find("with 2 degrees of freedom over 30 seeds"), std::string::npos);
    // One legend for every chart; a critical-difference picture where a
    // seed tells the configurations apart (the roads; on the example graph
    // every trial is optimal: nothing to test), and a matrix of the tests
    // per graph, the matrix collapsed.
    EXPECT_EQ(elements(page.dom, "button", "type=\"button\"").size(), 3u);
    EXPECT_EQ(elements(page.dom, "svg", "class=\"cd\"").size(), 1u);
    EXPECT_NE(page.dom.find("rank alike on every one of the 30 seeds"), std::string::npos);
    EXPECT_EQ(elements(page.dom, "table", "class=\"matrix\"").size(), 2u);
    EXPECT_EQ(page.dom.find("<details open"), std::string::npos);
}

// Where no seed tells the configurations apart (every gap zero), the page
// says there is nothing to test, with no statistic and no picture.
TEST_F(ReplayPage, AStudyWithNothingToTellApartSaysSo) {
    const browsed page = study_page(R"("configs": [{"method": "mmas", "heuristic": "goal",
                                                  "local_search": true, "rate": [0.02, 0.1]}],
                                     "walks": 300, "trials": 10)");
    EXPECT_NE(page.dom.find("The configurations rank alike on every one of the 10 seeds: there "
                            "is nothing to test."),
              std::string::npos);
    EXPECT_EQ(page.dom.find("\u03c7\u00b2 ="), std::string::npos);
    EXPECT_TRUE(elements(page.dom, "svg", "class=\"cd\"").empty());
}

// Two configurations that differ: one degree of freedom, in the singular.
TEST_F(ReplayPage, OneDegreeOfFreedomIsSingular) {
    const browsed page = study_page(R"("configs": [{"method": "as", "rate": [0.1, 0.9]}],
                                     "walks": 300, "trials": 10)");
    EXPECT_NE(page.dom.find("with 1 degree of freedom over 10 seeds"), std::string::npos);
}

// A page a new reader can trust at 1400 x 1000: the table fits the window
// (its headers wrapped, the epochs' columns in a table beneath), no axis
// starts at "-0.0", the headings nest, each graph's heading gives its size
// and optimum, and Friedman's p says how it was had (exact at 10 seeds).
TEST_F(ReplayPage, AStudysPageReadsAtAGlance) {
    const browsed page = study_page(
        R"("configs": [{"name": "the max-min ant system with the goal", "method": "mmas",
                        "heuristic": "goal", "local_search": [false, true]},
                       {"method": "as", "rate": [0.1, 0.9]}],
           "walks": 8000, "trials": 10)",
        R"(, {"name": "roads closing", "file": "roads.gr", "from": 1, "to": 16,
              "changes": "roads.changes"})");
    const auto body = elements(page.dom, "body", "data-headings");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].at("data-headings"), "nested");
    EXPECT_EQ(body[0].at("data-table-fits"), "true");
    EXPECT_EQ(elements(page.dom, "table", "id=\"epochs-table\"").size(), 1u);
    EXPECT_NE(page.dom.find("<th>Epoch 1 recovered</th>"), std::string::npos);
    for (const auto& canvas : elements(page.dom, "canvas", "data-ticks")) {
        EXPECT_EQ(canvas.at("data-ticks").find('-'), std::string::npos) << canvas.at("data-ticks");
    }
    EXPECT_NE(page.dom.find("Graph: roads (16 nodes, 48 edges, optimum 569)"), std::string::npos);
    EXPECT_NE(page.dom.find("(exact: every arrangement of the ranks counted)"), std::string::npos);
}

// Twenty configurations on two graphs: 24 styles tell them apart, and the
// page before its collapsed parts is at most four screens of 1400 x 1000.
TEST_F(ReplayPage, AStudyOfTwentyConfigurationsFitsFourScreens) {
    const browsed page = study_page(
        R"("configs": [{"method": ["as", "eas", "ras", "mmas", "acs"],
                        "rate": [0.1, 0.3, 0.5, 0.7]}],
           "walks": 200, "trials": 10)");
    EXPECT_EQ(elements(page.dom, "button", "type=\"button\"").size(), 20u);
    const auto body = elements(page.dom, "body", "data-height");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_LE(std::stoi(body[0].at("data-height")), 4000);
    EXPECT_GT(std::stoi(body[0].at("data-height")), 1000);
}

}  // namespace
}  // namespace colony
