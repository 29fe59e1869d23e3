// What the system says of a file (its kind, size and identity), of the
// standard streams and of the working directory; and the standard streams
// reserved at the start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "sys/sys.h"

namespace colony {

namespace {

// Asks the system about files by name or by open stream, and brings the answers into one form that
// callers can compare. The three lookups differ only in the stat call they make; facts_from then
// converts each result, and a failed call gives nullopt. The remaining functions are thin calls,
// except the reservation of the standard streams, which must run before other files are opened.
file_facts facts_from(const struct stat& st) {
    file_facts facts;
    facts.kind = S_ISREG(st.st_mode)   ? file_kind::regular
                 : S_ISDIR(st.st_mode) ? file_kind::directory
                 : S_ISLNK(st.st_mode) ? file_kind::link
                                       : file_kind::other;
    // A negative size would turn into a huge number in the unsigned field.
    facts.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
    return facts;
}

}  // namespace

std::optional<file_facts> facts_of(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return facts_from(st);
}

std::optional<file_facts> facts_of_name(const std::string& name) {
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return facts_from(st);
}

std::optional<file_facts> facts_of(std::FILE* open) {
    struct stat st {};
    if (open == nullptr || fstat(fileno(open), &st) != 0) {
        return std::nullopt;
    }
    return facts_from(st);
}

bool cut_file(const std::string& name, std::uint64_t size) {
    return truncate(name.c_str(), static_cast<off_t>(size)) == 0;
}

bool standard_error_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool change_directory(const std::string& directory) {
    return chdir(directory.c_str()) == 0;
}

bool reserve_standard_streams() {
    bool input_closed = false;
    // Upwards, so that the lower descriptors are already taken and open gives back fd itself: with
    // 0 and 1 closed, the first open yields 0 and the second 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int reserved = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (reserved != fd && reserved != -1) {
            close(reserved);  // cannot happen: open takes the lowest free descriptor
        }
        input_closed = input_closed || fd == 0;
        // Writes to /dev/null succeed, so the loss of the output would otherwise go unnoticed.
        if (fd == 1) {
            note_standard_output_error(EBADF);
        }
    }
    return input_closed;
}

}  // namespace colony
