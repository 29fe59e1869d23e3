// The changes file: the network's closures and new lengths while a colony
// runs, one per line as "WALKS FROM TO LENGTH", read against the network.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/formats.h"
#include "internal/builder.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The words of a line before its comment.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == '#') {
            break;
        }
        if (is_space(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// The nodes by the names the file gave them, or by number.
class node_names {
  public:
    explicit node_names(const network& net) : net_(&net) {
        if (net.named()) {
            for (int v = 0; v < net.num(); ++v) {
                by_name_.emplace(net.name(v), v);
            }
        }
    }
    // The node, or -1.
    int find(const std::string& word) const {
        if (net_->named()) {
            const auto it = by_name_.find(word);
            return it == by_name_.end() ? -1 : it->second;
        }
        int v = -1;
        return scan_whole_int(word, v) == scan::good && net_->valid(v) ? v : -1;
    }

  private:
    const network* net_;
    std::unordered_map<std::string, int> by_name_;
};

// A word as a message quotes it: control bytes and bytes that are not UTF-8
// escaped, so that no file can write raw bytes to the terminal.
std::string shown_word(const std::string& word) {
    std::string out;
    const auto escape = [&out](unsigned char c) {
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02x", c);
        out += text;
    };
    for (std::size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The bytes of one UTF-8 character: 1 for ASCII, 2 to 4 with the
        // continuation bytes that follow, 0 for a byte no character starts with.
        const std::size_t bytes = c < 0x80                ? 1
                                  : c >= 0xc2 && c < 0xe0 ? 2
                                  : c >= 0xe0 && c < 0xf0 ? 3
                                  : c >= 0xf0 && c < 0xf5 ? 4
                                                          : 0;
        bool whole = bytes > 0 && i + bytes <= word.size();
        for (std::size_t k = 1; whole && k < bytes; ++k) {
            whole = (static_cast<unsigned char>(word[i + k]) & 0xc0) == 0x80;
        }
        if (!whole || (bytes == 1 && (c < 0x20 || c == 0x7f))) {
            escape(c);
            ++i;
            continue;
        }
        out.append(word, i, bytes);
        i += bytes;
    }
    return out;
}

}  // namespace

std::optional<std::vector<change_epoch>> read_changes(const char* filename, const network& net,
                                                      long long ants, int iteration,
                                                      std::FILE* diag) {
    int open_error = 0;
    std::FILE* in = formats::open_file(filename, open_error);
    if (in == nullptr) {
        std::fprintf(diag, "colony: --changes: cannot open '%s': %s\n", filename,
                     std::strerror(open_error));
        return std::nullopt;
    }
    const node_names nodes(net);
    const long long per_iteration = std::max(1, iteration);
    std::vector<change_epoch> epochs;
    // The changes of the last epoch by slot: the line that gave each, for a
    // second change of the same edge.
    std::unordered_map<int, int> epoch_lines;
    int faults = 0;
    const auto fault = [&](int line, const std::string& what) {
        if (++faults <= max_reported_lines) {
            std::fprintf(diag, "%s:%d: %s\n", filename, line, what.c_str());
        }
    };
    std::string text;
    int line = 0;
    for (int c = 0; c != EOF;) {
        text.clear();
        while ((c = std::fgetc(in)) != EOF && c != '\n') {
            text.push_back(static_cast<char>(c));
        }
        if (c == EOF && text.empty()) {
            break;
        }
        ++line;
        if (line == 1 && text.rfind("\xef\xbb\xbf", 0) == 0) {  // a byte-order mark
            text.erase(0, 3);
        }
        std::vector<std::string> words = words_of(text);
        if (words.empty()) {
            continue;
        }
        if (words.size() != 4) {
            fault(line, "expected WALKS FROM TO LENGTH (LENGTH a number or closed)");
            continue;
        }
        for (std::string& word : words) {
            word = shown_word(word);
        }
        int walks = -1;
        if (scan_whole_int(words[0], walks) != scan::good || walks < 0) {
            fault(line, "the walks '" + words[0] + "' are not a count 0 .. 2147483647");
            continue;
        }
        if (walks > ants) {
            fault(line, "the change at " + words[0] + " walks lies beyond the run's " +
                            std::to_string(ants) + " walks");
            continue;
        }
        const int from = nodes.find(words[1]);
        const int to = nodes.find(words[2]);
        if (from < 0 || to < 0) {
            fault(line, "no node '" + words[from < 0 ? 1 : 2] + "'");
            continue;
        }
        const int slot = net.find_edge(from, to);
        if (slot < 0) {
            fault(line, "no edge from " + words[1] + " to " + words[2] + " that ants take");
            continue;
        }
        std::optional<double> length;
        if (words[3] != "closed") {
            double value = 0.0;
            if (!formats::finite_length(words[3], value)) {
                fault(line, "the length '" + words[3] +
                                "' is neither a finite decimal number nor closed");
                continue;
            }
            if (net.rule() == edge_rule::positive ? value <= 0.0 : !is_ant_edge(value)) {
                fault(line, "the length '" + words[3] + "' is not one of an edge ants take" +
                                (net.rule() == edge_rule::positive
                                     ? ": it must be positive"
                                     : ": its truncation toward zero is 0"));
                continue;
            }
            if (value < 0.0) {
                std::fprintf(diag,
                             "%s:%d: warning: the length %g of %s -> %s is negative: a walk "
                             "through it can total 0 or less, and lose its ants\n",
                             filename, line, value, words[1].c_str(), words[2].c_str());
            }
            length = value;
        }
        if (!epochs.empty() && walks < epochs.back().walks) {
            fault(line, "the change at " + words[0] + " walks comes after one at " +
                            std::to_string(epochs.back().walks) +
                            ": the changes go in increasing order of walks");
            continue;
        }
        if (epochs.empty() || epochs.back().walks != walks) {
            // An epoch takes effect before the first iteration that starts at
            // or after its walks, when one does.
            const long long starts = (walks + per_iteration - 1) / per_iteration * per_iteration;
            if (starts >= ants) {
                const long long last = (ants - 1) / per_iteration * per_iteration;
                std::fprintf(
                    diag, "%s:%d: warning: the change at %d walks never takes effect: %s\n",
                    filename, line, walks,
                    walks >= ants ? ("the run ends at " + std::to_string(ants) + " walks").c_str()
                                  : ("it falls in the run's last iteration, walks " +
                                     std::to_string(last) + " to " + std::to_string(ants))
                                        .c_str());
            }
            epochs.push_back(change_epoch{walks, {}});
            epoch_lines.clear();
        }
        // The edge and, in an undirected graph, the way back, the same edge.
        const int way_back = net.two_way(from, to) ? net.find_edge(to, from) : -1;
        const auto given = epoch_lines.find(slot);
        if (given != epoch_lines.end()) {
            const auto same = [&](const network::edge_change& e) {
                return e.slot == slot && e.length == length;
            };
            if (std::none_of(epochs.back().changes.begin(), epochs.back().changes.end(), same)) {
                fault(line, "the edge from " + words[1] + " to " + words[2] +
                                " was changed otherwise at the same walks, on line " +
                                std::to_string(given->second));
            }
            continue;  // the same change again: once is enough
        }
        epochs.back().changes.push_back({slot, length});
        epoch_lines.emplace(slot, line);
        if (way_back >= 0) {
            epochs.back().changes.push_back({way_back, length});
            epoch_lines.emplace(way_back, line);
        }
    }
    const bool read_error = std::ferror(in) != 0;
    std::fclose(in);
    if (read_error) {
        std::fprintf(diag, "colony: --changes: cannot read '%s'\n", filename);
        return std::nullopt;
    }
    if (faults > max_reported_lines) {
        std::fprintf(diag, "%s: %d bad lines in all, the first %d shown\n", filename, faults,
                     max_reported_lines);
    }
    if (faults > 0) {
        return std::nullopt;
    }
    return epochs;
}

}  // namespace colony
