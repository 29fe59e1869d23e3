// The command line: what a run is asked to do beyond the dialogue.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "graphe/graphe.h"

namespace colony {

struct run_options {
    std::string graph_file = graph_file_name;  // as given: messages name it so
    std::string directory;                     // changed to before anything else, when given
    std::optional<int> ants;                   // the question is not asked when given
    std::optional<double> rate;                // likewise; strictly between 0 and 1
    std::optional<unsigned> seed;              // instead of the clock
    bool matrices = true;
    bool draw = true;
    bool view = true;
    bool exact = false;
    bool json = false;
    bool pheromone_picture = false;
    std::string format = picture_formats[0];  // of the pictures, one of picture_formats
    std::optional<int> trials;                // independent colonies instead of one run
    method how = method::classic;             // --method
    double alpha = 1.0;                       // the variants' settings
    double beta = 2.0;
    int colony_size = 10;
    double q0 = 0.9;
    bool local_search = false;
    std::optional<input_format> graph_format;  // --input-format; else from the extension
    std::optional<std::string> from;           // --from: the anthill, by name or number
    std::optional<std::string> to;             // --to: the food
    bool matrices_asked = false;               // --matrices: for the formats that print none
    bool undirected = false;                   // --undirected: edges usable both ways
    std::string length_attribute = "weight";   // --length-attribute (DOT)
    int jobs = 0;                              // threads for the trials; 0: one per core
    std::optional<std::string> trace_file;     // --trace: one JSON line per moment
    std::optional<int> trace_every;            // --trace-every: classic ants between moments
    std::optional<std::string> html_file;      // --html: the report that plays the run
    // COLONY_RENDER_TIMEOUT, read once (and warned about once) for every
    // renderer of the run: the pictures and the page's layout.
    int render_seconds = 60;
};

// The outcome of reading the command line: go on with the run, or stop with
// this exit status (0 after --help or --version, 2 after a usage error).
struct parsed_command_line {
    bool run = true;
    int status = 0;
};

// Reads argv into `options`. Help and the version go to `out`; a usage error
// is one line naming the option, then "Try 'colony --help'.", on `err`.
parsed_command_line parse_command_line(int argc, const char* const* argv, run_options& options,
                                       std::FILE* out, std::FILE* err);

// Why the files the run would write cannot all be written: one of them is the
// graph file, or two of them are the same file. Compared by device and inode
// where they exist, by their normalised names where they do not.
std::optional<std::string> output_clash(const run_options& options);

// The texts of --help and --version.
const char* usage_text();
const char* version_text();

}  // namespace colony
