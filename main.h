// The program driver: the console dialogue and the fixed run sequence.
#pragma once

#include <cstdio>

namespace colony {

// Asks for the number of ants and the evaporation rate on `out`, reading the
// answers from `in`. An answer that is not a number (or an ant count beyond
// the int range) discards the rest of its line and is asked again; a rate is
// asked again until it lies strictly between 0 and 1. False at the end of the
// input before both answers were read.
bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rho);

// The whole run in the working directory; returns the exit status.
int run_program();

}  // namespace colony
