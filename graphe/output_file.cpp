// The checked output file behind the result file and the drawings, written
// beside its name and renamed into place when complete.
#include "graphe/output_file.h"

#include "graphe/graphe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace colony {

namespace {

// Why standard output first failed: the stream is the process's, and so is this.
int first_stdout_error = 0;

// The mode a file made by fopen(name, "w") would have: the existing file's,
// or 0666 less the umask.
mode_t mode_for(const char* name) {
    struct stat st {};
    if (stat(name, &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

output_file::output_file(const char* name) : name_(name) {
    // NAME.XXXXXX in the same directory, so that the rename stays on one file system.
    std::vector<char> pattern(name, name + std::strlen(name));
    const char suffix[] = ".XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error_ = errno;
        return;
    }
    temporary_.assign(pattern.data());
    if (fchmod(fd, mode_for(name)) != 0 || (file_ = fdopen(fd, "w")) == nullptr) {
        error_ = errno;
        ::close(fd);
        std::remove(temporary_.c_str());
        temporary_.clear();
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
    if (closed_) {
        return error_ == 0;
    }
    closed_ = true;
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
    if (error_ == 0 && std::rename(temporary_.c_str(), name_) != 0) {
        error_ = errno;
    }
    if (error_ != 0) {
        if (!temporary_.empty()) {
            std::remove(temporary_.c_str());
        }
        flush_output(stdout);
        std::fprintf(stderr, "%s: cannot write: %s\n", name_, std::strerror(error_));
    }
    return error_ == 0;
}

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

bool write_whole_file(const char* name, const std::string& text) {
    output_file out(name);
    out.print("%s", text.c_str());
    return out.close();
}

}  // namespace colony
