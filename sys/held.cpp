// What a stream says, held in memory: standard error set aside while a run
// goes, and a stream written into a string.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "sys/sys.h"

namespace colony {

// Redirects output into memory at two levels: held_stderr swaps the descriptor itself, while
// memory_stream gives out a separate FILE. The hold runs from construction to the first release,
// which the destructor makes if nobody did; later releases find both descriptors at -1 and do
// nothing.
held_stderr::held_stderr(bool hold) {
    if (!hold) {
        return;
    }
    held_ = memfd_create("colony-stderr", 0);
    saved_ = held_ >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved_ < 0) {
        release(false);
        return;
    }
    // Text buffered before the hold still belongs to the real standard error.
    std::fflush(stderr);
    dup2(held_, STDERR_FILENO);
}

held_stderr::~held_stderr() {
    release(false);
}

void held_stderr::release(bool failed) {
    if (saved_ >= 0) {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        char buffer[4096];
        // The writes left the shared file offset at the end.
        lseek(held_, 0, SEEK_SET);
        for (ssize_t n; failed && (n = read(held_, buffer, sizeof buffer)) > 0;) {
            std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
        }
    }
    if (held_ >= 0) {
        close(held_);
        held_ = -1;
    }
}

memory_stream::memory_stream() : file_(open_memstream(&text_, &size_)) {}

memory_stream::~memory_stream() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    std::free(text_);
}

std::string memory_stream::text() {
    // Closing brings text_ and size_ up to date; the buffer stays until destruction, so a second
    // call gives the same text.
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    return text_ != nullptr ? std::string(text_, size_) : std::string();
}

}  // namespace colony
