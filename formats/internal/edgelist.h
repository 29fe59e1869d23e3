// What the edge-list reader shares between its files: a line cut into its
// fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace colony::formats {

// A blank inside a line: a space, a tab or a carriage return.
bool edge_blank(char c);

// The fields of a line: at tabs when it has one outside quotes and braces
// (as pandas and SNAP separate them), else at commas when it has one (CSV),
// each field trimmed of blanks and empty ones kept; else at blanks. A
// field in double quotes is one field, "" inside standing for a quote; a
// field from '{' to its '}' is one field (a dict of attributes). '#' outside
// them ends the line. False, with the reason, for an unclosed quote or brace.
bool split_edge_line(std::string_view line, std::vector<std::string>& fields, std::string& why);

// The word in lower case (ASCII).
std::string lowercase(const std::string& word);

}  // namespace colony::formats
