// The program's entry: the command line, then a merge, a study or one run.
#include <new>

#include "driver/driver.h"
#include "study/study.h"

int main(int argc, char** argv) {
    colony::run_options options;
    bool input_closed = false;
    if (const std::optional<int> stopped =
            colony::start_program(argc, argv, options, input_closed)) {
        return *stopped;
    }
    try {
        if (options.merge) {
            return colony::checked_output(colony::merge_studies(options));
        }
        if (options.study_file) {
            return colony::checked_output(colony::run_study(options));
        }
        return colony::run_program(options, input_closed);
    } catch (const std::bad_alloc&) {
        colony::say_out_of_memory();
        return 1;
    }
}
