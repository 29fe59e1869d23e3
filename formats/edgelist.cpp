// Edge lists as their writers write them: NetworkX's write_weighted_edgelist
// (SOURCE TARGET LENGTH) and write_edgelist (a dict of attributes as the
// third column), SNAP and KONECT files ('#' and '%' comments), and CSV as
// pandas writes it (RFC 4180 quotes, a header row naming the columns).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/builder.h"

namespace colony::formats {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The fields of a line: at tabs when it has one outside quotes and braces
// (as pandas and SNAP separate them), else at commas when it has one (CSV),
// each field trimmed of blanks and empty ones kept; else at blanks. A
// field in double quotes is one field, "" inside standing for a quote; a
// field from '{' to its '}' is one field (a dict of attributes). '#' outside
// them ends the line. False, with the reason, for an unclosed quote or brace.
bool split(std::string_view line, std::vector<std::string>& fields, std::string& why) {
    fields.clear();
    // Where the line's content ends ('#'), and whether it has a comma, both
    // outside quotes and braces.
    bool comma = false;
    bool tab = false;
    std::size_t content = line.size();
    {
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
            }
        }
    }
    // The separator, when it is not blanks.
    const char separator = tab ? '\t' : comma ? ',' : '\0';
    line = line.substr(0, content);
    std::size_t k = 0;
    const auto skip_blanks = [&] {
        while (k < line.size() && blank(line[k]) && line[k] != separator) {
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
            ++k;
            for (;; ++k) {
                if (k == line.size()) {
                    why = "a quote is not closed";
                    return false;
                }
                if (line[k] == '"') {
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        field += '"';
                        ++k;
                        continue;
                    }
                    ++k;
                    break;
                }
                field += line[k];
            }
        } else if (k < line.size() && line[k] == '{') {
            const std::size_t start = k;
            int depth = 0;
            for (; k < line.size(); ++k) {
                depth += line[k] == '{' ? 1 : line[k] == '}' ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
            if (k == line.size()) {
                why = "a '{' is not closed";
                return false;
            }
            ++k;
            field.assign(line.substr(start, k - start));
        } else {
            const std::size_t start = k;
            while (k < line.size() &&
                   !(separator != '\0' ? line[k] == separator : blank(line[k]))) {
                ++k;
            }
            std::size_t stop = k;
            while (stop > start && blank(line[stop - 1])) {
                --stop;
            }
            field.assign(line.substr(start, stop - start));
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

std::string lower(const std::string& word) {
    std::string out = word;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True when a word names a column of an edge list, as writers name them.
bool column_name(const std::string& word, const std::string& attribute) {
    static const char* const names[] = {"source",   "target",     "from",     "to",     "src",
                                        "dst",      "fromnodeid", "tonodeid", "node1",  "node2",
                                        "sourceid", "targetid",   "weight",   "length", "cost",
                                        "distance", "head",       "tail"};
    const std::string w = lower(word);
    return word == attribute || std::find(std::begin(names), std::end(names), w) != std::end(names);
}

// True when strtod reads a number at the start of the word ("nan" and "inf"
// included): such a word is a length, good or bad, never a column's name.
bool number_like(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end != word.c_str();
}

// A first line is a header when its words are the columns' names: an empty
// field (pandas' index column), a word writers give a column, or a third
// field that is no number at all.
bool is_header(const std::vector<std::string>& fields, const std::string& attribute) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].empty() || column_name(fields[k], attribute)) {
            return true;
        }
    }
    return fields.size() >= 3 && fields[2][0] != '{' && !number_like(fields[2]);
}

// Which fields of a row are the ends and the length.
struct columns {
    std::size_t source = 0;
    std::size_t target = 1;
    std::optional<std::size_t> length = 2;  // none: every length is 1
    bool named = false;                     // from a header: more fields may follow
};

// The columns a header names: `source` and `target` (as NetworkX's
// from_pandas_edgelist takes them) or else the first two; the length is the
// column named by the attribute, or else the third when the ends are the
// first two.
columns columns_of(const std::vector<std::string>& header, const std::string& attribute) {
    columns c;
    c.named = true;
    const auto find = [&](const std::string& name, bool exact) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < header.size(); ++k) {
            if (exact ? header[k] == name : lower(header[k]) == lower(name)) {
                return k;
            }
        }
        return std::nullopt;
    };
    const std::optional<std::size_t> source = find("source", false);
    const std::optional<std::size_t> target = find("target", false);
    if (source && target) {
        c.source = *source;
        c.target = *target;
    }
    std::optional<std::size_t> length = find(attribute, true);
    if (!length) {
        length = find(attribute, false);
    }
    if (length) {
        c.length = length;
    } else if (c.source == 0 && c.target == 1 && header.size() >= 3) {
        c.length = 2;
    } else {
        c.length = std::nullopt;
    }
    return c;
}

// The value of `key` in a dict of attributes as Python writes it,
// "{'weight': 3, 'color': 'red'}" (or with double quotes): the length, 1 when
// the key is not there. False for a dict that cannot be read, or a value of
// the key that is not a finite number.
bool dict_length(const std::string& dict, const std::string& key, double& out) {
    std::size_t k = 1;  // after '{'
    const auto skip = [&] {
        while (k < dict.size() && (blank(dict[k]) || dict[k] == '\n')) {
            ++k;
        }
    };
    // A quoted string at k, or a bare value up to ',' or '}'.
    const auto value = [&](std::string& text) {
        skip();
        if (k < dict.size() && (dict[k] == '\'' || dict[k] == '"')) {
            const char quote = dict[k++];
            text.clear();
            while (k < dict.size() && dict[k] != quote) {
                if (dict[k] == '\\' && k + 1 < dict.size()) {
                    ++k;
                }
                text += dict[k++];
            }
            if (k == dict.size()) {
                return false;
            }
            ++k;
            return true;
        }
        const std::size_t start = k;
        while (k < dict.size() && dict[k] != ',' && dict[k] != '}') {
            ++k;
        }
        std::size_t stop = k;
        while (stop > start && blank(dict[stop - 1])) {
            --stop;
        }
        text = dict.substr(start, stop - start);
        return !text.empty();
    };
    out = 1.0;
    skip();
    if (k < dict.size() && dict[k] == '}') {
        return k + 1 == dict.size();  // {}
    }
    for (;;) {
        std::string name;
        std::string text;
        if (!value(name)) {
            return false;
        }
        skip();
        if (k == dict.size() || dict[k] != ':') {
            return false;
        }
        ++k;
        if (!value(text)) {
            return false;
        }
        if (name == key && !finite_length(text, out)) {
            return false;
        }
        skip();
        if (k < dict.size() && dict[k] == ',') {
            ++k;
            continue;
        }
        return k + 1 == dict.size() && dict[k] == '}';
    }
}

}  // namespace

bool read_edgelist(const std::string& text, const char* file, std::FILE* diag,
                   const std::string& attribute, builder& b) {
    std::vector<std::string> fields;
    int number = 0;
    bool first = true;
    columns cols;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t content = line.find_first_not_of(" \t");
        if (content != std::string_view::npos && line[content] == '%') {
            continue;  // a comment, as KONECT's files begin
        }
        std::string why;
        const bool split_well = split(line, fields, why);
        if (split_well && fields.empty()) {
            continue;
        }
        if (split_well && first && is_header(fields, attribute)) {
            first = false;
            cols = columns_of(fields, attribute);
            std::fprintf(diag, "%s:%d: warning: skipped as a header naming the columns: \"%s\"\n",
                         file, number, std::string(line).c_str());
            continue;
        }
        first = false;
        // With a header, more fields may follow, and a missing last one is a length of 1.
        const std::size_t needed = std::max(cols.source, cols.target) + 1;
        const bool shaped = split_well && (cols.named ? fields.size() >= needed
                                                      : fields.size() == 2 || fields.size() == 3);
        double length = 1.0;
        bool good = shaped && !fields[cols.source].empty() && !fields[cols.target].empty();
        if (good && cols.length && *cols.length < fields.size()) {
            const std::string& word = fields[*cols.length];
            good = !word.empty() && word[0] == '{' ? dict_length(word, attribute, length)
                                                   : finite_length(word, length);
        }
        if (!good) {
            std::fprintf(diag,
                         "%s:%d: expected SOURCE TARGET [LENGTH] with a finite length%s%s: "
                         "\"%s\"\n",
                         file, number, why.empty() ? "" : "; ", why.c_str(),
                         std::string(line).c_str());
            return false;
        }
        const int from = b.node(fields[cols.source]);
        const int to = b.node(fields[cols.target]);
        b.edge(from, to, length, number);
    }
    return true;
}

}  // namespace colony::formats
