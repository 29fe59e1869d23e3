// How the colony learned, recorded as the run goes: the trace (one JSON line
// per moment), the frames of the pheromone a report plays back, and the
// self-contained HTML page that plays them; run_replay holds them for one run
// or its trials.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "output/output.h"
#include "sys/sys.h"

namespace colony {

// The pheromone over the ant edges: its least and greatest level, and its
// entropy -sum p ln p of the shares p = level / sum, divided by ln(edges):
// 1 while every edge has the same level, towards 0 as the trails concentrate
// (0 for fewer than two edges).
struct pheromone_summary {
    double min = 0.0;
    double max = 0.0;
    double entropy = 0.0;
};
pheromone_summary summarize_pheromone(const run_state& state);

// What a run's moments are measured against, before the changes and after
// each epoch (one more than the epochs, or none; held by the caller): the
// exact path's nodes, which the trails' agreement is measured along, and
// every node's distance to the food, which a learned bound is measured
// against.
struct run_yardsticks {
    std::span<const std::vector<int>> exact_nodes{};
    std::span<const std::vector<double>> food_distances{};
};

// One trace record, a JSON object on one line without its newline: the walks
// done, the ants lost so far, the shortest walk since the record before, the
// best walk so far with its length and, when they differ from `previous` (the
// nodes of the record before, updated here), its nodes (and names); the
// pheromone summary; the mean moves of the walks since the record before
// beside the best walk's; the trails' agreement along the best walk and,
// when the yardsticks give the epoch's exact path, along it; with learning,
// the learned bound at the anthill and, measured against the epoch's
// distances, over its distance and the share of the nodes ants left whose
// value is exact; with a trial number (from 1), that too.
std::string trace_record(const colony_moment& moment, std::optional<int> trial,
                         const run_yardsticks& yardsticks, std::vector<int>& previous);

// The ants between two trace records of a classic run: at most 200 records.
long long default_trace_every(long long ants);

// One frame of a report: the moment's walks, lost ants and best walk so far,
// and the level of every drawn edge (an undirected edge's two directions
// summed).
struct frame {
    long long walks = 0;
    int lost = 0;
    std::optional<double> best;
    std::vector<int> best_nodes;
    std::vector<double> levels;
    int epoch = 0;  // the network's changes met so far
    // The trails' agreement along the best walk and the epoch's exact path.
    std::optional<double> agreement;
    std::optional<double> exact_agreement;
    // With learning and the distances: the learned bound at the anthill over
    // its distance, and the share of the nodes ants left whose value is exact.
    std::optional<double> learned_anthill;
    std::optional<double> learned_exact;
};

// The edges a report draws: every ant edge, an undirected graph's once
// (from its lower end), with the ant-edge slots whose levels it shows.
struct drawn_edge {
    int from;
    int to;
    double length;
    int slot;
    int reverse_slot;  // the other direction of an undirected edge, or -1
};
std::vector<drawn_edge> drawn_edges(const network& net);

// Keeps at most `most` frames of a run of `ants` walks, spread over it: a
// moment becomes a frame when it is the first at or past the next frame's
// walks, and the run's last moment always does. The pheromone is copied
// only then, so recording costs a copy of the levels per frame. The best
// length of every moment is kept too, for the convergence chart.
// The drawn edges beyond which a page shows no graph.
inline constexpr std::size_t page_draw_limit = 2000;

class frame_recorder {
  public:
    // With levels, for a graph of at most page_draw_limit drawn edges: beyond
    // it no page draws them, and a hundred frames of a road network's levels
    // would take gigabytes.
    frame_recorder(const network& net, long long ants, int most = 100, bool with_levels = true);

    void see(const colony_moment& moment);
    // What each frame is measured against.
    void measure_along(const run_yardsticks& yardsticks) { yardsticks_ = yardsticks; }

    const std::vector<frame>& frames() const { return frames_; }
    // The edges whose levels the frames hold (none without levels, or beyond the limit).
    const std::vector<drawn_edge>& edges() const { return edges_; }
    // How many edges a drawing of the graph has, whether or not their levels are kept.
    std::size_t drawn_count() const { return drawn_count_; }
    // Every moment's walks and best length so far (none before a walk was found).
    const std::vector<std::pair<long long, std::optional<double>>>& curve() const { return curve_; }

  private:
    std::vector<drawn_edge> edges_;
    std::size_t drawn_count_ = 0;
    bool keeps_levels_ = false;  // and the best walk's nodes, which are drawn over them
    long long ants_;
    int most_;
    std::vector<frame> frames_;
    std::vector<std::pair<long long, std::optional<double>>> curve_;
    run_yardsticks yardsticks_{};
};

// What the HTML report shows beside the frames.
struct report_content {
    const network* net = nullptr;
    std::string title;                                            // the graph file
    long long ants = 0;                                           // the walks asked for
    std::vector<std::pair<std::string, std::string>> parameters;  // the table, in order
    const frame_recorder* run = nullptr;  // the run played, with levels (trial 1 with --trials)
    std::vector<const frame_recorder*> trials;  // every trial's curve, with --trials
    const exact_path* exact = nullptr;          // with --exact
    std::size_t draw_limit = page_draw_limit;   // edges beyond which no graph is drawn
    // The network's changes during the run, and with --exact the optimum
    // before them and that of each epoch (none where the food is cut off).
    std::span<const change_epoch> changes{};
    std::optional<double> first_optimum;
    std::span<const std::optional<double>> epoch_optima{};
    // With --exact and changes: the exact path before them, and each epoch's,
    // so that each frame draws the optimum of its own epoch.
    const exact_path* first_exact = nullptr;
    std::span<const exact_path> epoch_exact{};
    // The colony's answer, the path its trails give at the end (the one the
    // console reports): empty where none was found, or with --trials.
    std::vector<int> colony_nodes;
};

// The positions Graphviz gives the report's drawing: `dot` -Tjson0, or `sfdp`
// beyond the pictures' edge limit, within `seconds` (0: no limit). Nothing
// when it cannot be had, with the reason in `why`.
struct laid_out_graph {
    double width = 0.0;
    double height = 0.0;
    struct place {
        double x, y, w, h;  // centre and size, in points, y downwards
    };
    std::vector<place> nodes;        // by node number
    std::vector<std::string> edges;  // by drawn edge: an SVG path
};
std::optional<laid_out_graph> lay_out(const network& net, const std::vector<drawn_edge>& edges,
                                      int seconds, std::string& why);

// Writes the page to `file` (atomically), with the layout when there is one
// and the graph is not too large; said on standard error and false when it
// cannot be written.
bool write_html_report(const char* file, const report_content& content,
                       const std::optional<laid_out_graph>& layout, const std::string& no_graph);

// A study's page: `data` (JSON text: the graphs, each with its
// configurations' distributions, the table and the signed-rank tests) shown
// with the report's chart library and styles. Written atomically; said on
// standard error and false when it cannot be written.
bool write_study_page(const char* file, const std::string& title, const std::string& data);

// ---- the trace and the page of a run: run_replay.cpp ------------------------

// What a run asks of its trace and page.
struct replay_request {
    std::optional<std::string> trace_file;  // one JSON line per moment
    std::optional<int> trace_every;  // classic ants between moments; none: the method's default
    std::optional<std::string> html_file;         // the page that plays the run
    std::optional<int> trials;                    // the run's trials, when it makes them
    std::string graph_file;                       // the page's title
    std::optional<std::string> changes_file;      // named in the page's table
    int render_seconds = default_render_seconds;  // the layout's time at most
};

// The report table's first rows: the graph and the run's parameters.
std::vector<std::pair<std::string, std::string>> parameter_rows(const replay_request& request,
                                                                const network& net,
                                                                const run_parameters& params);

// A path as the table gives it: its nodes' names and its cost.
std::string path_row(const network& net, const std::vector<int>& nodes, double cost);

// The trace and the page of a run or of trials, as the request asks.
class run_replay {
  public:
    // Opens the trace file when one is asked; ok() says whether it could be.
    run_replay(const replay_request& request, const network& net, const run_parameters& params);
    ~run_replay();
    run_replay(const run_replay&) = delete;
    run_replay& operator=(const run_replay&) = delete;

    bool ok() const { return ok_; }
    // Whether a trace or a page asked for the run's moments.
    bool watching() const { return watching_; }
    // The ants between two moments of a classic run.
    long long every() const { return watch_.every; }

    // The single run's watch: each moment traced at once and offered to the frames.
    const colony_watch* watch() { return watching_ ? &watch_ : nullptr; }

    // The trials' watchers, and each trial's in trial order once it is done.
    std::shared_ptr<trial_watcher> for_trial(int trial) const;
    void trial_done(int trial, const trial_result& result);

    // Closes the trace and writes the page when one is asked, its table
    // telling what the run was and found (`exact`: when asked), and names
    // the files written in `files`; false (said on standard error) when they
    // cannot be written. The trace's failures are said as they happen and
    // make it false too. `first_optimum`: with changes of the network, the
    // optimum before them.
    bool finish_run(const network& net, const run_result& result, const exact_path* exact,
                    std::optional<double> first_optimum, std::vector<std::string>& files);
    // The same for trials, over those that completed.
    bool finish_trials(const network& net, const trials_summary& totals, const exact_path* exact,
                       std::optional<double> first_optimum);

    // What the trace and the frames are measured against.
    void measure_along(const run_yardsticks& yardsticks) {
        yardsticks_ = yardsticks;
        if (run_) {
            run_->measure_along(yardsticks);
        }
    }

    // With --exact and changes of the network: the exact path before them and
    // each epoch's, which the page's frames draw each in its epoch.
    void epochs_exact(const exact_path* first, std::span<const exact_path> each) {
        first_exact_ = first;
        epoch_exact_ = each;
    }

  private:
    void trace_line(const std::string& line);
    bool finish(const std::vector<std::pair<std::string, std::string>>& rows,
                const exact_path* exact, std::optional<double> first_optimum);

    replay_request request_;
    const network* net_;
    run_parameters params_;
    bool ok_ = true;
    bool watching_ = false;
    std::vector<int> traced_nodes_;  // the best walk's, as the last record gave them
    appending_file trace_;           // the trace, a whole record a write
    bool trace_failed_ = false;
    colony_watch watch_;
    std::optional<frame_recorder> run_;                   // the run played back (trial 1's)
    std::vector<std::shared_ptr<trial_watcher>> trials_;  // those whose curves are drawn
    int trials_seen_ = 0;
    const exact_path* first_exact_ = nullptr;
    std::span<const exact_path> epoch_exact_{};
    run_yardsticks yardsticks_{};
    std::vector<int> colony_nodes_;  // the run's answer, for the page
};

}  // namespace colony
