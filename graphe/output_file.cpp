// The checked output file behind the result file and the drawings.
#include "graphe/output_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace colony {

output_file::output_file(const char* name) : name_(name), file_(std::fopen(name, "w")) {
    if (file_ == nullptr) {
        error_ = errno;
    }
}

void output_file::print(const char* format, ...) {
    if (file_ == nullptr || error_ != 0) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    const int written = std::vfprintf(file_, format, args);
    va_end(args);
    if (written < 0) {
        error_ = errno != 0 ? errno : EIO;
    }
}

bool output_file::close() {
    if (file_ != nullptr) {
        errno = 0;
        if (std::fflush(file_) != 0 && error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
        if (std::fclose(file_) != 0 && error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
        file_ = nullptr;
    }
    if (error_ != 0 && !reported_) {
        reported_ = true;
        std::fflush(stdout);
        std::fprintf(stderr, "%s: cannot write: %s\n", name_, std::strerror(error_));
    }
    return error_ == 0;
}

}  // namespace colony
