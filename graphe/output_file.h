// A text file written with formatted output, every write, flush and close
// checked, and put in place only when complete: the result file and the
// drawings.
#pragma once

#include <cstdio>
#include <string>

namespace colony {

// Where a file written under NAME lands: `path`, after following every
// symbolic link; `direct` when it exists and is not a regular file (a device,
// a FIFO, a socket), which is written in place and never replaced; `error`
// when it cannot be written at all (a directory, a loop of links).
struct output_target {
    std::string path;
    bool direct = false;
    int error = 0;
};
output_target resolve_output(const std::string& name);

// A regular or missing NAME (or the regular file a symbolic link leads to)
// is written to a temporary file beside it from construction on; close() (or
// the destructor) renames it into place when every write reached it, so that
// the file is either the earlier one or the whole new one, and a link stays a
// link. A device or a FIFO is written directly. The first failure is reported
// on standard error as "NAME: cannot write: REASON", and the temporary file
// is removed.
class output_file {
  public:
    explicit output_file(const char* name);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file() { close(); }

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

    // True when the whole file is in place.
    bool close();

  private:
    const char* name_;
    std::string final_;      // where the temporary file is renamed to
    std::string temporary_;  // empty when the file is written directly
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool closed_ = false;
};

}  // namespace colony
