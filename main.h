// The program driver: the command line, the console dialogue and the run
// sequence. The entry point is main.cpp; the rest lives in driver/.
#pragma once

#include <cstdio>

#include "driver/options.h"
#include "driver/replay.h"
#include "graphe/graphe.h"

namespace colony {

// Asks for the number of ants (unless ask_ants is false) and the evaporation
// rate (unless ask_rate is false) on `out`, reading the answers from `in`. An
// answer is a word: one that is not wholly a number (or an ant count beyond
// the int range) discards the rest of its line and is asked again, with a hint
// on standard error when it holds a comma; a rate is asked again until it lies
// strictly between 0 and 1. Each answer asked again gets one line on standard
// error saying why. False, with a message on standard error, when the input
// ends or cannot be read (input_error, when not 0, says why beforehand)
// before the answers were given.
// (driver/dialogue.cpp)
bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rho, bool ask_ants = true,
                 bool ask_rate = true, int input_error = 0);

// One run in the working directory as `options` say; returns the exit
// status. With the default options this is the interactive program.
// `input_closed`: standard input was closed when the program started.
// (driver/run.cpp)
int run_program(const run_options& options = {}, bool input_closed = false);

// The trials of --trials on the graph and answers of a run, reported on
// standard output; returns the exit status (130 when interrupted).
// (driver/trials.cpp)
int report_trials(const network& net, const run_options& options, const run_parameters& params,
                  run_replay& replay);

// The whole program: the command line, then the run. (driver/run.cpp)
int main_program(int argc, const char* const* argv);

}  // namespace colony
