// A file that whole lines are appended to by one write each, and the advisory
// lock one writer holds on it, with the process that holds it read back.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "sys/sys.h"

namespace colony {

appending_file::~appending_file() {
    close();
}

bool appending_file::open(const std::string& name) {
    close();
    error_ = 0;
    fd_ = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool appending_file::open_emptied(const std::string& name) {
    close();
    error_ = 0;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool appending_file::regular() const {
    struct stat st {};
    return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

appending_file::lock_state appending_file::lock(bool wait) {
    if (!regular()) {
        return lock_state::locked;  // a device or a pipe: nothing to resume, no lock to share
    }
    for (;;) {
        if (flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) {
            return lock_state::locked;
        }
        if (errno == EINTR && wait) {
            continue;
        }
        return errno == EWOULDBLOCK ? lock_state::held : lock_state::failed;
    }
}

long appending_file::holder() const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
        return 0;
    }
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the lock's kind,
    // its holder and the file as major:minor (hex):inode.
    std::ifstream locks("/proc/locks");
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, advice, mode, pid, where;
        words >> number >> kind;
        if (kind == "->") {  // a waiter, not a holder
            continue;
        }
        words >> advice >> mode >> pid >> where;
        if (kind == "FLOCK" && where == file) {
            try {
                return std::stol(pid);
            } catch (const std::exception&) {
                return 0;
            }
        }
    }
    return 0;
}

bool appending_file::write_line(const std::string& line) {
    // One call writes the line whole; only a short write (a full disk, a
    // signal) needs another, and then the error is what it says.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool appending_file::close() {
    if (fd_ < 0) {
        return error_ == 0;
    }
    const bool closed = ::close(fd_) == 0;  // the lock goes with the descriptor
    if (!closed && error_ == 0) {
        error_ = errno;
    }
    fd_ = -1;
    return error_ == 0;
}

bool is_regular_file(const std::string& name) {
    const std::optional<file_facts> facts = facts_of(name);
    return facts && facts->kind == file_kind::regular;
}

}  // namespace colony
