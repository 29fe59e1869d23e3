// A text file written with formatted output, every write, flush and close
// checked, for the result file and the drawings.
#pragma once

#include <cstdio>

namespace colony {

// Opened for writing on construction; close() (or the destructor) reports the
// first failure on standard error as "NAME: cannot write: REASON".
class output_file {
  public:
    explicit output_file(const char* name);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file() { close(); }

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

    // True when everything reached the file.
    bool close();

  private:
    const char* name_;
    std::FILE* file_;
    int error_ = 0;
    bool reported_ = false;
};

}  // namespace colony
