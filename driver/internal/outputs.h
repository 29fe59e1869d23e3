// The files a run would write, checked against its inputs and each other.
#pragma once

#include <optional>
#include <string>

#include "driver/driver.h"

namespace colony {

// Why the files the run would write cannot all be written: one of them is the
// graph file, or two of them are the same file. Compared by device and inode
// where they exist, by their normalised names where they do not.
std::optional<std::string> output_clash(const run_options& options);

}  // namespace colony
