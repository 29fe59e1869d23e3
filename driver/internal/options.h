// The command line, read into run_options.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "driver/driver.h"

namespace colony {

// The outcome of reading the command line: go on with the run, or stop with
// this exit status (0 after --help or --version, 2 after a usage error).
struct parsed_command_line {
    bool run = true;
    int status = 0;
};

// Reads argv into `options`. Help and the version go to `out`; a usage error
// is one line naming the option, then "Try 'colony --help'.", on `err`.
parsed_command_line parse_command_line(int argc, const char* const* argv, run_options& options,
                                       std::FILE* out, std::FILE* err);

// Why the files the run would write cannot all be written: one of them is the
// graph file, or two of them are the same file. Compared by device and inode
// where they exist, by their normalised names where they do not.
std::optional<std::string> output_clash(const run_options& options);

// The texts of --help and --version.
const char* usage_text();
const char* version_text();

}  // namespace colony
