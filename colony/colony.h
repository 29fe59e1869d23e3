// A colony run: what it is asked (parameters.h: run_parameters, one
// validated value, and the method table), the state one colony owns
// (state.h: the pheromone and marks of every ant edge, and the generator),
// and the run (run.h), each method in its own file with one row in the
// method table (methods.cpp). It reads the network and hands out one result
// value, colony_outcome. The choice rule is choice.h's, for the methods and
// the classic record alone. The classic record's functions are built on it
// (graphe/).
#pragma once

#include "colony/parameters.h"
#include "colony/run.h"
#include "colony/state.h"
