// The checked output file behind the result file, the drawings and the page:
// a regular file written beside its name and renamed into place when
// complete, a symbolic link followed to its target, a device or a pipe
// written in place.
#include "sys/sys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace colony {

namespace {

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

namespace {

// NAME with every symbolic link followed by its text, the last part of the
// path possibly missing; empty when the links cannot be followed so.
std::string follow_links(const std::string& name) {
    std::string path = name;
    // As many links as the kernel follows in one path (MAXSYMLINKS).
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t got = readlink(path.c_str(), target.data(), target.size());
        if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) {
            return {};
        }
        const std::string to(target.data(), static_cast<std::size_t>(got));
        const std::size_t slash = path.rfind('/');
        // A relative target is relative to the link's own directory.
        path =
            to.front() == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return {};
}

}  // namespace

output_target resolve_output(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            return {name, false, errno};
        }
        // Missing, or a link to a file not yet made: made where the links lead.
        const std::string path = follow_links(name);
        return {path.empty() ? name : path, false, path.empty() ? ELOOP : 0};
    }
    if (S_ISDIR(st.st_mode)) {
        return {name, false, EISDIR};
    }
    if (!S_ISREG(st.st_mode)) {
        return {name, true, 0};  // a device, a FIFO or a socket
    }
    // A regular file is replaced where the links lead, unless they are not
    // links of text (/dev/stdout and /proc's descriptors): then written in place.
    const std::string path = follow_links(name);
    struct stat there {};
    if (path.empty() || stat(path.c_str(), &there) != 0 || there.st_dev != st.st_dev ||
        there.st_ino != st.st_ino) {
        return {name, true, 0};
    }
    return {path, false, 0};
}

output_file::output_file(const char* name) : name_(name) {
    const output_target target = resolve_output(name);
    if (target.error != 0) {
        error_ = target.error;
        return;
    }
    if (target.direct) {
        // Not ours to replace: written in place, as a pipe or a device takes it.
        const int fd = open(target.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0 || (file_ = fdopen(fd, "w")) == nullptr) {
            error_ = errno;
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return;
    }
    final_ = target.path;
    // FINAL.XXXXXX in the same directory, so that the rename stays on one file system.
    std::vector<char> pattern(final_.begin(), final_.end());
    const char suffix[] = ".XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error_ = errno;
        return;
    }
    temporary_.assign(pattern.data());
    if (fchmod(fd, mode_for(final_.c_str())) != 0 || (file_ = fdopen(fd, "w")) == nullptr) {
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

std::optional<std::string> whole_file_text(const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
        text.append(block, got);
    }
    std::fclose(in);
    return text;
}

void output_file::write(std::string_view text) {
    if (file_ == nullptr || error_ != 0 || text.empty()) {
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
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
    if (error_ == 0 && !temporary_.empty() &&
        std::rename(temporary_.c_str(), final_.c_str()) != 0) {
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

bool write_whole_file(const char* name, const std::string& text) {
    output_file out(name);
    out.print("%s", text.c_str());
    return out.close();
}

}  // namespace colony
