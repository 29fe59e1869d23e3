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

namespace {

// A changes file read line by line into its epochs, each fault said with
// its line.
class changes_reader {
  public:
    changes_reader(const char* filename, const network& net, long long ants, int iteration,
                   std::FILE* diag)
        : filename_(filename),
          net_(net),
          nodes_(net),
          ants_(ants),
          per_iteration_(std::max(1, iteration)),
          diag_(diag) {}

    // Reads one line, `line` its number from 1.
    void read(const std::string& text, int line) {
        std::vector<std::string> words = words_of(text);
        if (words.empty()) {
            return;
        }
        if (words.size() != 4) {
            fault(line, "expected WALKS FROM TO LENGTH (LENGTH a number or closed)");
            return;
        }
        for (std::string& word : words) {
            word = shown_word(word);
        }
        int walks = -1;
        if (scan_whole_int(words[0], walks) != scan::good || walks < 0) {
            fault(line, "the walks '" + words[0] + "' are not a count 0 .. 2147483647");
            return;
        }
        if (walks > ants_) {
            fault(line, "the change at " + words[0] + " walks lies beyond the run's " +
                            std::to_string(ants_) + " walks");
            return;
        }
        const int from = nodes_.find(words[1]);
        const int to = nodes_.find(words[2]);
        if (from < 0 || to < 0) {
            fault(line, "no node '" + words[from < 0 ? 1 : 2] + "'");
            return;
        }
        const int slot = net_.find_edge(from, to);
        if (slot < 0) {
            fault(line, "no edge from " + words[1] + " to " + words[2] + " that ants take");
            return;
        }
        std::optional<double> length;
        if (words[3] != "closed" && !length_of(words, line, length)) {
            return;
        }
        if (!epochs_.empty() && walks < epochs_.back().walks) {
            fault(line, "the change at " + words[0] + " walks comes after one at " +
                            std::to_string(epochs_.back().walks) +
                            ": the changes go in increasing order of walks");
            return;
        }
        if (epochs_.empty() || epochs_.back().walks != walks) {
            open_epoch(walks, line);
        }
        add(slot, from, to, length, words, line);
    }

    int faults() const { return faults_; }
    std::vector<change_epoch> take() { return std::move(epochs_); }

  private:
    void fault(int line, const std::string& what) {
        if (++faults_ <= max_reported_lines) {
            std::fprintf(diag_, "%s:%d: %s\n", filename_, line, what.c_str());
        }
    }

    // words[3] as a length an ant edge takes; false, said, when it is none.
    bool length_of(const std::vector<std::string>& words, int line, std::optional<double>& length) {
        double value = 0.0;
        if (!formats::finite_length(words[3], value)) {
            fault(line,
                  "the length '" + words[3] + "' is neither a finite decimal number nor closed");
            return false;
        }
        if (net_.rule() == edge_rule::positive ? value <= 0.0 : !is_ant_edge(value)) {
            fault(line,
                  "the length '" + words[3] + "' is not one of an edge ants take" +
                      (net_.rule() == edge_rule::positive ? ": it must be positive"
                                                          : ": its truncation toward zero is 0"));
            return false;
        }
        if (value < 0.0) {
            std::fprintf(diag_,
                         "%s:%d: warning: the length %g of %s -> %s is negative: a walk "
                         "through it can total 0 or less, and lose its ants\n",
                         filename_, line, value, words[1].c_str(), words[2].c_str());
        }
        length = value;
        return true;
    }

    // A new epoch at `walks`, warned of when it can never take effect: an
    // epoch takes effect before the first iteration that starts at or after
    // its walks, when one does.
    void open_epoch(int walks, int line) {
        const long long starts = (walks + per_iteration_ - 1) / per_iteration_ * per_iteration_;
        if (starts >= ants_) {
            const long long last = (ants_ - 1) / per_iteration_ * per_iteration_;
            std::fprintf(diag_, "%s:%d: warning: the change at %d walks never takes effect: %s\n",
                         filename_, line, walks,
                         walks >= ants_
                             ? ("the run ends at " + std::to_string(ants_) + " walks").c_str()
                             : ("it falls in the run's last iteration, walks " +
                                std::to_string(last) + " to " + std::to_string(ants_))
                                   .c_str());
        }
        epochs_.push_back(change_epoch{walks, {}});
        epoch_lines_.clear();
    }

    // The change of the edge and, in an undirected graph, of the way back,
    // the same edge; refused when the epoch changed the edge otherwise.
    void add(int slot, int from, int to, std::optional<double> length,
             const std::vector<std::string>& words, int line) {
        const int way_back = net_.two_way(from, to) ? net_.find_edge(to, from) : -1;
        const auto given = epoch_lines_.find(slot);
        if (given != epoch_lines_.end()) {
            const auto same = [&](const network::edge_change& e) {
                return e.slot == slot && e.length == length;
            };
            if (std::none_of(epochs_.back().changes.begin(), epochs_.back().changes.end(), same)) {
                fault(line, "the edge from " + words[1] + " to " + words[2] +
                                " was changed otherwise at the same walks, on line " +
                                std::to_string(given->second));
            }
            return;  // the same change again: once is enough
        }
        epochs_.back().changes.push_back({slot, length});
        epoch_lines_.emplace(slot, line);
        if (way_back >= 0) {
            epochs_.back().changes.push_back({way_back, length});
            epoch_lines_.emplace(way_back, line);
        }
    }

    const char* filename_;
    const network& net_;
    const node_names nodes_;
    long long ants_;
    long long per_iteration_;
    std::FILE* diag_;
    std::vector<change_epoch> epochs_;
    // The changes of the last epoch by slot: the line that gave each, for a
    // second change of the same edge.
    std::unordered_map<int, int> epoch_lines_;
    int faults_ = 0;
};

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
    changes_reader reader(filename, net, ants, iteration, diag);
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
        reader.read(text, line);
    }
    const bool read_error = std::ferror(in) != 0;
    std::fclose(in);
    if (read_error) {
        std::fprintf(diag, "colony: --changes: cannot read '%s'\n", filename);
        return std::nullopt;
    }
    const int faults = reader.faults();
    if (faults > max_reported_lines) {
        std::fprintf(diag, "%s: %d bad lines in all, the first %d shown\n", filename, faults,
                     max_reported_lines);
    }
    if (faults > 0) {
        return std::nullopt;
    }
    return reader.take();
}

}  // namespace colony
