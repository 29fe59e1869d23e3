// The program driver: the console dialogue and the fixed run sequence. The
// entry point is main.cpp; the rest lives in driver/.
#pragma once

#include <cstdio>

namespace colony {

// Asks for the number of ants and the evaporation rate on `out`, reading the
// answers from `in`. An answer is a word: one that is not wholly a number (or
// an ant count beyond the int range) discards the rest of its line and is
// asked again, with a hint on standard error when it holds a comma; a rate is
// asked again until it lies strictly between 0 and 1. False, with a message on
// standard error, when the input ends or cannot be read before both answers
// were given. (driver/dialogue.cpp)
bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rho);

// The whole run in the working directory; returns the exit status. (driver/run.cpp)
int run_program();

// Flushes `out`; for standard output, remembers why the first flush failed so
// that the end of the run can report it. (driver/run.cpp)
void flush_output(std::FILE* out);

}  // namespace colony
