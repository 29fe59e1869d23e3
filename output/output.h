// What a run leaves behind, each output one file and none deciding anything:
// the colony's path on the console and in the result file, the two matrices on
// the console, the drawing "test2.dot" and the picture of the pheromone
// "pheromone.dot" with their rendering by Graphviz (private to the layer,
// internal/render.h), and the names of every file the program writes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "answers/answers.h"
#include "colony/colony.h"
#include "network/network.h"
#include "sys/sys.h"

namespace colony {

// ---- file names and picture formats ----------------------------------------

inline constexpr char graph_file_name[] = "graphe.csv";
inline constexpr char result_file_name[] = "le_plus_court_chemin.txt";
inline constexpr char drawing_file_name[] = "test2.dot";
inline constexpr char pheromone_file_name[] = "pheromone.dot";
// The pictures' formats; the first is the default. A picture is its
// description's name with ".FORMAT" added.
inline constexpr const char* picture_formats[] = {"png", "svg"};

// ---- the colony's path on the console and in the result file: colony_path.cpp

// The console lines of the colony's path, and its result file (false, with
// a message on standard error, when the file could not be written).
// With `names`, a named network's nodes are written by their names.
void print_colony_path(const colony_path& path, const network* names = nullptr);

// A path's cost as the report states it: the truncated cost of the classic
// rule, or the plain sum (%.10g) in a network where any positive length is
// an edge (the named formats, whose lengths below 1 would truncate to 0).
std::string cost_text(const colony_path& path, const network* net);
// The same with the path's length known (a trial's, on the network as it left it).
std::string cost_text(const colony_path& path, double length, edge_rule rule);
bool write_colony_path(const colony_path& path, const char* filename,
                       const network* names = nullptr);

// A number as the program writes it to people and in its tables: %.10g
// (colony_path.cpp).
std::string number_text(double v);

// ---- the answers' other console lines: answer_lines.cpp ---------------------

// Prints the exact shortest path and how the colony's path compares with it.
void print_exact(const network& net, const colony_path& colony_path, const exact_path& exact);
// Prints the best walk of an ant: "best walk of an ant: [0] [1] [3], length 2".
void print_best_walk(const best_walk& walk, const network& net);
// "epoch 1 at 5000 walks: 3 edges closed, 0 given a new length; optimum 45,
// recovered after 1200 walks", one line per epoch; the optimum and its
// recovery where `exact` holds the epochs' exact paths (with --exact).
void print_epochs(const network& net, std::span<const change_epoch> epochs,
                  std::span<const exact_path> exact, const std::vector<long long>& recovered);
// Prints trial i's line (from 0): its seed, lost ants and path.
void print_trial(int i, const run_result& r, const network& net);
// Prints the trials' summary, measured against the exact path when asked.
void print_summary(const trials_summary& s, bool exact_asked, const run_parameters& params);
// Prints a line per epoch: its optimum and how many trials recovered it.
void print_epoch_summary(const trials_summary& s, const run_parameters& params,
                         std::span<const exact_path> epoch_exact);

// ---- the matrices on the console: matrix_view.cpp ---------------------------

// The length and the pheromone matrix as matrix_print prints them, streamed
// row by row from the network and the run: no N x N matrix is made.
void print_length_matrix(const network& net);
void print_pheromone_matrix(const run_state& state);

// ---- drawing: drawing.cpp ---------------------------------------------------

// Writes the lengths as the Graphviz description "test2.dot", after removing
// the picture of an earlier run: every stored length other than 0.0, row by
// row. A label that Graphviz would not read as a number or a name ("-inf",
// "-nan") is quoted. False, with a message on standard error, when the file
// could not be written.
bool create_graph_vis(const network& net);

// A DOT string: the text in double quotes, with quotes and backslashes escaped.
std::string dot_quoted(const std::string& text);

// A quoted string of this many bytes or more, quotes included, stops Graphviz's scanner.
inline constexpr std::size_t graphviz_string_limit = 16384;

// Runs Graphviz on the DOT text `description` with -T`format` (dot, or sfdp
// beyond the pictures' edge limit), within `seconds` (0: no limit), and
// returns what it writes; nothing, with the reason in `why`, when that
// cannot be had. The files it needs are temporary ones.
std::optional<std::string> graphviz_output(const std::string& description, std::size_t edges,
                                           const char* format, int seconds, std::string& why);

// How the pictures are rendered and shown.
struct drawing_options {
    const char* format = picture_formats[0];  // the renderer's output format
    bool view = true;                         // open the picture with xdg-open
    bool output_to_stderr = false;  // what the renderer and viewer print goes to standard error
    // Seconds, after which the renderer is stopped (the driver's setting).
    int time_limit = default_render_seconds;
    // Where there is no display to open it on (the driver's reading): the
    // picture is named here instead of opened.
    std::vector<std::string>* unshown = nullptr;
};

// Renders "test2.dot" to "test2.dot.png" with Graphviz (dot, or sfdp for a
// large graph) and opens the picture. True when the picture was made.
bool display_graph_vis(const drawing_options& options = {});

// ---- the picture of what the colony learned: pheromone_picture.cpp ----------

// Writes "pheromone.dot", after removing the pictures of an earlier one: every
// ant edge, labelled "LENGTH / PHEROMONE", wider the stronger its pheromone,
// green where successful walks updated it and thin grey where none did; the
// colony's path red and bold, the exact path (when given) dashed blue; node 0 and
// the food marked by shape; `caption` as the graph's label. False, with a
// message on standard error, when the file could not be written.
bool create_pheromone_vis(const run_state& state, const colony_path& path, const exact_path* exact,
                          const std::string& caption);

// The picture's label: what the run was and what it found.
std::string picture_caption(const network& net, const run_parameters& params, int lost,
                            const colony_path& path, const exact_path* exact);

// Renders "pheromone.dot" as display_graph_vis renders "test2.dot".
bool display_pheromone_vis(const drawing_options& options = {});

// ---- the progress line of a long run: progress.cpp ---------------------------

// "WHAT: DONE of TOTAL (P%)", shown on `out` only when enabled (standard error
// is a terminal), once a run has lasted a second, at most ten times a second,
// and erased by finish(). A timed meter (the trials', a study's) also says
// the time elapsed, an estimate of what remains from the pace so far, and
// what runs now: "trials: 12 of 40 (30%), 0:42 elapsed, about 1:38 left;
// roads / mmas goal".
class progress_meter {
  public:
    using clock = std::chrono::steady_clock;
    progress_meter(std::FILE* out, bool enabled, clock::time_point start, const char* what = "ants",
                   bool timed = false);
    // The meter of `what` on standard error, started now: shown when it is
    // a terminal and `wanted`.
    static progress_meter on_standard_error(const char* what, bool wanted = true,
                                            bool timed = false);
    // `current`: what runs now, said by a timed meter (empty: nothing).
    void update(long long done, long long total, clock::time_point now,
                const std::string& current = "");
    void finish();

  private:
    std::FILE* out_;
    bool enabled_;
    const char* what_;
    bool timed_;
    clock::time_point start_;
    clock::time_point last_;
    int shown_width_ = 0;
};

}  // namespace colony
