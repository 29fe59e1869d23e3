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
