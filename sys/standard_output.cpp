// Standard output's state: the reason its first write failed, kept until the
// end of the run reports it.
#include <cerrno>
#include <cstdio>

#include "sys/sys.h"

namespace colony {

namespace {

// Why standard output first failed: the stream is the process's, and so is this.
int first_stdout_error = 0;

}  // namespace

void flush_output(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) != 0 && out == stdout) {
        note_standard_output_error(errno != 0 ? errno : EIO);
    }
}

int standard_output_error() {
    return first_stdout_error;
}

void note_standard_output_error(int error) {
    if (first_stdout_error == 0) {
        first_stdout_error = error;
    }
}

}  // namespace colony
