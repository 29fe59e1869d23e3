// An edge list's line cut into its fields: tabs, semicolons, commas or
// blanks, RFC 4180 quotes, and a dict of attributes kept as one field.
#include <algorithm>
#include <cctype>
#include <utility>

#include "internal/edgelist.h"

namespace colony::formats {

bool edge_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

namespace {

// Where a line's content ends ('#'), and its separator: a tab, a semicolon
// (as spreadsheets write CSV where the comma is in the names or the
// numbers: "Youngstown, OH;Winchester, VA;250"), a comma, or '\0' for
// blanks; each outside quotes and braces.
std::pair<std::size_t, char> content_and_separator(std::string_view line) {
    bool comma = false;
    bool semicolon = false;
    bool tab = false;
    std::size_t content = line.size();
    bool quoted = false;
    int braces = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}' && braces > 0) {
            --braces;
        } else if (braces == 0 && c == '#') {
            content = k;
            break;
        } else if (braces == 0 && c == ',') {
            comma = true;
        } else if (braces == 0 && c == '\t') {
            tab = true;
        } else if (braces == 0 && c == ';') {
            semicolon = true;
        }
    }
    return {content, tab ? '\t' : semicolon ? ';' : comma ? ',' : '\0'};
}

// The quoted field from line[k] (its opening quote), "" doubled as one quote;
// false when the quote is not closed.
bool quoted_field(std::string_view line, std::size_t& k, std::string& field) {
    for (++k;; ++k) {
        if (k == line.size()) {
            return false;
        }
        if (line[k] == '"') {
            if (k + 1 < line.size() && line[k + 1] == '"') {
                field += '"';
                ++k;
                continue;
            }
            ++k;
            return true;
        }
        field += line[k];
    }
}

// The dict from line[k] (its '{') to its closing brace, kept whole; false
// when it is not closed.
bool dict_field(std::string_view line, std::size_t& k, std::string& field) {
    const std::size_t start = k;
    int depth = 0;
    for (; k < line.size(); ++k) {
        depth += line[k] == '{' ? 1 : line[k] == '}' ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    if (k == line.size()) {
        return false;
    }
    ++k;
    field.assign(line.substr(start, k - start));
    return true;
}

// A plain field from line[k] to the separator (blanks when '\0'), without
// its trailing blanks.
std::string plain_field(std::string_view line, std::size_t& k, char separator) {
    const std::size_t start = k;
    while (k < line.size() && !(separator != '\0' ? line[k] == separator : edge_blank(line[k]))) {
        ++k;
    }
    std::size_t stop = k;
    while (stop > start && edge_blank(line[stop - 1])) {
        --stop;
    }
    return std::string(line.substr(start, stop - start));
}

}  // namespace

bool split_edge_line(std::string_view line, std::vector<std::string>& fields, std::string& why) {
    fields.clear();
    // Named apart (not bound): the lambdas below take the separator.
    const std::pair<std::size_t, char> split = content_and_separator(line);
    const char separator = split.second;
    line = line.substr(0, split.first);
    std::size_t k = 0;
    const auto skip_blanks = [&] {
        while (k < line.size() && edge_blank(line[k]) && line[k] != separator) {
            ++k;
        }
    };
    skip_blanks();
    if (k == line.size()) {
        return true;
    }
    for (;;) {
        std::string field;
        if (k < line.size() && line[k] == '"') {
            if (!quoted_field(line, k, field)) {
                why = "a quote is not closed";
                return false;
            }
        } else if (k < line.size() && line[k] == '{') {
            if (!dict_field(line, k, field)) {
                why = "a '{' is not closed";
                return false;
            }
        } else {
            field = plain_field(line, k, separator);
        }
        fields.push_back(std::move(field));
        skip_blanks();
        if (k == line.size()) {
            return true;
        }
        if (separator != '\0') {
            if (line[k] != separator) {
                why = "a quoted field goes on after its closing quote";
                return false;
            }
            ++k;
            skip_blanks();
            if (k == line.size()) {
                fields.emplace_back();  // an empty last field
                return true;
            }
        }
    }
}

std::string lowercase(const std::string& word) {
    std::string out = word;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace colony::formats
