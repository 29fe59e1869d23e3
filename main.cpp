// The program's entry: one run of the driver in the working directory.
#include "main.h"

int main() {
    return colony::run_program();
}
