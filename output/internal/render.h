// Running Graphviz and the desktop viewer as child processes: the engine
// chosen by the size of the description, a time limit, what they print.
#pragma once

#include <cstddef>
#include <string>

#include "output/output.h"

namespace colony {

// dot lays out up to this many edges within a few seconds here; beyond it,
// the picture is rendered by sfdp.
constexpr std::size_t dot_edge_limit = 160;

// sfdp's time for a drawing of this many edges, from what it took here on
// road-like graphs: 5.5 s for 9,800 edges, 16 s for 19,300, more than 60 s
// for 39,600; about 16 s times the square of edges / 19,300.
double sfdp_seconds_for(std::size_t edges);

// The engine that lays out a drawing of this many edges: dot, or sfdp
// beyond dot_edge_limit.
const char* engine_for(std::size_t edges);

// Whether that engine is expected to lay them out within `seconds` (0: no
// limit, always): dot always, sfdp by sfdp_seconds_for.
bool lays_out_in_time(std::size_t edges, int seconds);

// The edge lines ("->") of a DOT description written by the program.
std::size_t count_dot_edges(const char* dot_file);

// Renders `dot_file` into `dot_file`.FORMAT with "ENGINE -TFORMAT -O dot_file"
// and, when asked and the picture is this run's, opens it with
// "xdg-open dot_file.FORMAT". Everything that goes wrong is said on standard
// error in one line; nothing is a failure of the run. True when the picture
// was made.
bool render_picture(const char* dot_file, const drawing_options& options);

// Removes the pictures an earlier description of `dot_file` left behind.
void remove_pictures(const char* dot_file);

}  // namespace colony
