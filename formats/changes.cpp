// The changes file: the network's closures and new lengths while a colony
// runs, one per line as "WALKS FROM TO LENGTH", read against the network.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/formats.h"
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

}  // namespace

std::optional<std::vector<change_epoch>> read_changes(const char* filename, const network& net,
                                                      long long ants, std::FILE* diag) {
    std::FILE* in = std::fopen(filename, "r");
    if (in == nullptr) {
        std::fprintf(diag, "colony: --changes: cannot open '%s': %s\n", filename,
                     std::strerror(errno));
        return std::nullopt;
    }
    const node_names nodes(net);
    std::vector<change_epoch> epochs;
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
        const std::vector<std::string> words = words_of(text);
        if (words.empty()) {
            continue;
        }
        if (words.size() != 4) {
            fault(line, "expected WALKS FROM TO LENGTH (LENGTH a number or closed)");
            continue;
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
            if (!scan_whole_double(words[3], value) || !std::isfinite(value)) {
                fault(line, "the length '" + words[3] + "' is neither a finite number nor closed");
                continue;
            }
            if (net.rule() == edge_rule::positive ? value <= 0.0 : !is_ant_edge(value)) {
                fault(line, "the length '" + words[3] + "' is not one of an edge ants take" +
                                (net.rule() == edge_rule::positive
                                     ? ": it must be positive"
                                     : ": its truncation toward zero is 0"));
                continue;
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
            epochs.push_back(change_epoch{walks, {}});
        }
        epochs.back().changes.push_back({slot, length});
        if (net.undirected()) {  // the way back is the same edge
            epochs.back().changes.push_back({net.find_edge(to, from), length});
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
