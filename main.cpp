// The program's entry: the command line, then one run in the working directory.
#include "driver/driver.h"

int main(int argc, char** argv) {
    return colony::main_program(argc, argv);
}
