// How the colony learned, recorded as the run goes: the trace (one JSON line
// per moment), the frames of the pheromone a report plays back, and the
// self-contained HTML page that plays them.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "output/output.h"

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

// One trace record, a JSON object on one line without its newline: the walks
// done, the ants lost so far, the shortest walk since the record before, the
// best walk so far with its length and, when they differ from `previous` (the
// nodes of the record before, updated here), its nodes (and names); the
// pheromone summary; with a trial number (from 1), that too.
std::string trace_record(const colony_moment& moment, std::optional<int> trial,
                         std::vector<int>& previous);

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
};

// The positions Graphviz gives the report's drawing: `dot` -Tjson, or `sfdp`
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

}  // namespace colony
