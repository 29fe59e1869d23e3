// Temporary files: where they go, and one that is removed with its owner.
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

}  // namespace colony
