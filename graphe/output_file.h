// A text file written with formatted output, every write, flush and close
// checked, and put in place only when complete: the result file and the
// drawings.
#pragma once

#include <cstdio>
#include <string>

namespace colony {

// Writes to a temporary file beside NAME from construction on; close() (or
// the destructor) renames it to NAME when every write reached it, so that a
// file of that name is either the earlier one or the whole new one. The first
// failure is reported on standard error as "NAME: cannot write: REASON", and
// the temporary file is removed.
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
    std::string temporary_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool closed_ = false;
};

}  // namespace colony
