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
#include "internal/edgelist.h"

namespace colony::formats {

namespace {

// True when a word names a column of an edge list, as writers name them.
bool column_name(const std::string& word, const std::string& attribute) {
    static const char* const names[] = {
        "source",   "target",   "from",  "to",       "src",      "dst",    "fromnodeid",
        "tonodeid", "node1",    "node2", "sourceid", "targetid", "weight", "length",
        "cost",     "distance", "head",  "tail",     "u",        "v",      "start",
        "end",      "node",     "nodes", "edge",     "id1",      "id2"};
    const std::string w = lowercase(word);
    return word == attribute || std::find(std::begin(names), std::end(names), w) != std::end(names);
}

// True when strtod reads a number at the start of the word ("nan" and "inf"
// included): such a word is a length, good or bad, never a column's name.
bool number_like(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end != word.c_str();
}

// What a first line is: an edge, a header naming the columns, or a line that
// could be either, which is refused rather than guessed.
enum class first_line { data, header, unclear };

// A line whose length field (the third) is a number, or a dict of
// attributes, is data. One with an empty first field (pandas' index column)
// is a header, and so is one whose third field is a word: no length reads
// so. An empty third field could be a header's unnamed column or an edge
// without its length. Of two fields, no length tells: the line is a header
// when its words are not numbers where every later line's ends are; data
// when its words name no column; else unclear. `later(fields)` gives the
// ends of the later lines one by one, and false at the end.
template <class Later>
first_line classify_first(const std::vector<std::string>& fields, const std::string& attribute,
                          Later&& later) {
    if (fields.size() >= 3) {
        const std::string& length = fields[2];
        if (!length.empty() && (length[0] == '{' || number_like(length))) {
            return first_line::data;
        }
        if (fields[0].empty()) {
            return first_line::header;
        }
        return length.empty() ? first_line::unclear : first_line::header;
    }
    if (fields.size() < 2) {
        return first_line::data;  // refused as an edge
    }
    if (fields[0].empty() || fields[1].empty()) {
        return fields[0].empty() ? first_line::header : first_line::unclear;
    }
    const bool numbers = std::all_of(fields.begin(), fields.end(), number_like);
    if (numbers) {
        return first_line::data;
    }
    bool later_numbers = true;
    bool any_later = false;
    std::vector<std::string> ends;
    while (later_numbers && later(ends)) {
        if (ends == fields) {
            continue;  // the header again: said when it is read
        }
        any_later = true;
        later_numbers = ends.size() >= 2 && number_like(ends[0]) && number_like(ends[1]);
    }
    if (any_later && later_numbers) {
        return first_line::header;
    }
    // The names writers give the ends' columns, which no graph gives its
    // nodes: a header whatever follows.
    static const char* const ends_columns[][2] = {{"source", "target"},
                                                  {"fromnodeid", "tonodeid"},
                                                  {"sourceid", "targetid"},
                                                  {"source_id", "target_id"}};
    for (const auto& pair : ends_columns) {
        if (lowercase(fields[0]) == pair[0] && lowercase(fields[1]) == pair[1]) {
            return first_line::header;
        }
    }
    const bool named = std::all_of(fields.begin(), fields.end(),
                                   [&](const std::string& w) { return column_name(w, attribute); });
    return named ? first_line::unclear : first_line::data;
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
            if (exact ? header[k] == name : lowercase(header[k]) == lowercase(name)) {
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
        while (k < dict.size() && (edge_blank(dict[k]) || dict[k] == '\n')) {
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
        while (stop > start && edge_blank(dict[stop - 1])) {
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

// The lines of a text one by one, each without its line end: false at the end.
class line_reader {
  public:
    explicit line_reader(const std::string& text, std::size_t at = 0) : text_(text), at_(at) {}
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) {
            end = text_.size();
        }
        line = std::string_view(text_.data() + at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    }

  private:
    const std::string& text_;
    std::size_t at_;
};

// A comment line, as KONECT's files begin.
bool comment_line(std::string_view line) {
    const std::size_t content = line.find_first_not_of(" \t");
    return content != std::string_view::npos && line[content] == '%';
}

}  // namespace

bool names_columns(const std::string& line) {
    std::vector<std::string> fields;
    std::string why;
    if (!split_edge_line(line, fields, why) || fields.size() < 2 ||
        std::any_of(fields.begin(), fields.end(), number_like)) {
        return false;
    }
    return fields[0].empty() || std::any_of(fields.begin(), fields.end(), [](const std::string& w) {
               return column_name(w, "weight");
           });
}

bool read_edgelist(const std::string& text, const char* file, std::FILE* diag,
                   const std::string& attribute, builder& b) {
    std::vector<std::string> fields;
    int number = 0;
    bool first = true;
    columns cols;
    std::optional<std::vector<std::string>> header;
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
    line_reader lines(text, start);
    for (std::string_view line; lines.next(line);) {
        ++number;
        if (comment_line(line)) {
            continue;
        }
        std::string why;
        const bool split_well = split_edge_line(line, fields, why);
        if (split_well && fields.empty()) {
            continue;
        }
        if (split_well && first) {
            first = false;
            line_reader rest = lines;
            std::vector<std::string> later_fields;
            std::string later_why;
            const auto later = [&](std::vector<std::string>& ends) {
                for (std::string_view next; rest.next(next);) {
                    if (!comment_line(next) && split_edge_line(next, later_fields, later_why) &&
                        !later_fields.empty()) {
                        ends = later_fields;
                        return true;
                    }
                }
                return false;
            };
            const first_line kind = classify_first(fields, attribute, later);
            if (kind == first_line::unclear) {
                std::fprintf(diag,
                             "%s:%d: cannot tell whether this first line names the columns or is "
                             "an edge: \"%s\"; remove it, or give every edge its length\n",
                             file, number, std::string(line).c_str());
                return false;
            }
            if (kind == first_line::header) {
                cols = columns_of(fields, attribute);
                header = fields;
                std::fprintf(diag,
                             "%s:%d: warning: skipped as a header naming the columns: \"%s\"\n",
                             file, number, std::string(line).c_str());
                continue;
            }
        }
        first = false;
        if (split_well && header && fields == *header) {
            std::fprintf(diag, "%s:%d: the header again, in the middle of the edges: \"%s\"\n",
                         file, number, std::string(line).c_str());
            return false;
        }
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
