// Temporary files: where they go, one that is removed with its owner, and
// one with no name, which nothing can leave behind.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sys/sys.h"

namespace colony {

std::string temporary_directory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

temporary_file::temporary_file(const char* suffix)
    : path_(temporary_directory() + "/colony-XXXXXX" + suffix) {
    const int fd = mkstemps(path_.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0) {
        path_.clear();
    } else {
        close(fd);
    }
}

temporary_file::~temporary_file() {
    if (!path_.empty()) {
        std::remove(path_.c_str());
    }
}

unnamed_file::unnamed_file() {
    const std::string dir = temporary_directory();
    fd_ = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {  // a file system without O_TMPFILE: made, then unlinked
        std::string path = dir + "/colony-XXXXXX";
        fd_ = mkostemp(path.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            unlink(path.c_str());
        }
    }
}

unnamed_file::~unnamed_file() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::string unnamed_file::text() const {
    std::string text;
    char block[65536];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd_, block, sizeof block, at);
        if (got <= 0) {
            return text;
        }
        text.append(block, static_cast<std::size_t>(got));
        at += got;
    }
}

}  // namespace colony
