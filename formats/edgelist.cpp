// Edge lists as NetworkX's write_weighted_edgelist and SNAP write them:
// SOURCE TARGET [LENGTH] a line, white space or commas between, '#' comments,
// an optional first line naming the columns.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// The words of a line, split at white space and commas.
void words_of(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t k = 0;
    while (k < line.size()) {
        const auto separator = [&](std::size_t at) {
            const char c = line[at];
            return c == ' ' || c == '\t' || c == '\r' || c == ',';
        };
        while (k < line.size() && separator(k)) {
            ++k;
        }
        const std::size_t first = k;
        while (k < line.size() && !separator(k)) {
            ++k;
        }
        if (k > first) {
            words.emplace_back(line.substr(first, k - first));
        }
    }
}

}  // namespace

bool read_edgelist(const std::string& text, const char* file, std::FILE* diag, builder& b) {
    std::vector<std::string> words;
    int number = 0;
    bool first = true;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        words_of(line, words);
        if (words.empty()) {
            continue;
        }
        double length = 1.0;
        const bool has_length = words.size() >= 3;
        const bool numeric = has_length && finite_length(words[2], length);
        if (first && (words.size() < 2 || (has_length && !numeric))) {
            first = false;  // a first line that names the columns
            continue;
        }
        first = false;
        if (words.size() < 2 || words.size() > 3 || (has_length && !numeric)) {
            std::string shown(line);
            if (!shown.empty() && shown.back() == '\r') {
                shown.pop_back();
            }
            std::fprintf(diag,
                         "%s:%d: expected SOURCE TARGET [LENGTH] with a finite length: \"%s\"\n",
                         file, number, shown.c_str());
            return false;
        }
        const int from = b.node(words[0]);
        const int to = b.node(words[1]);
        b.edge(from, to, length, number);
    }
    return true;
}

}  // namespace colony::formats
