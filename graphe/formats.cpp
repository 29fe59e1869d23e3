// The graphs people already have: DIMACS shortest-path files and edge lists
// (NetworkX's write_weighted_edgelist, SNAP), read into a network whose
// nodes keep their names; and the start and the food chosen by name.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "graphe/graphe.h"

namespace colony {

namespace {

// What the readers of the named formats share: nodes by name in order of
// first appearance, edges with the shortest of parallel lengths, self-loops
// dropped and counted.
class builder {
  public:
    builder(const char* file, std::FILE* diag) : file_(file), diag_(diag) {}

    int node(const std::string& name) {
        const auto [it, added] = ids_.emplace(name, static_cast<int>(names_.size()));
        if (added) {
            names_.push_back(name);
        }
        return it->second;
    }

    void edge(int from, int to, double length, int line) {
        if (from == to) {
            if (++self_loops_ <= 3) {
                std::fprintf(diag_, "%s:%d: warning: a self-loop on %s is dropped\n", file_, line,
                             names_[static_cast<std::size_t>(from)].c_str());
            }
            return;
        }
        edges_.push_back({from, to, length});
    }

    // The node of a name, or -1.
    int find(const std::string& name) const {
        const auto it = ids_.find(name);
        return it != ids_.end() ? it->second : -1;
    }

    std::size_t nodes() const { return names_.size(); }

    // The network with `start` as node 0 (it trades places with the node
    // that was 0) and the food at `food`.
    network finish(int start, int food) {
        if (self_loops_ > 3) {
            std::fprintf(diag_, "%s: warning: %d self-loops dropped in all, the first 3 shown\n",
                         file_, self_loops_);
        }
        const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
        // Parallel edges: the shortest counts.
        std::unordered_map<long long, std::size_t> seen;
        std::vector<network::pair_entry> pairs;
        const auto n = static_cast<long long>(names_.size());
        for (const network::pair_entry& e : edges_) {
            const network::pair_entry p{place(e.from), place(e.to), e.length};
            const long long key = static_cast<long long>(p.from) * n + p.to;
            const auto [it, added] = seen.emplace(key, pairs.size());
            if (added) {
                pairs.push_back(p);
            } else if (p.length < pairs[it->second].length) {
                pairs[it->second].length = p.length;
            }
        }
        edges_ = {};
        std::swap(names_[0], names_[static_cast<std::size_t>(start)]);
        const int num = static_cast<int>(names_.size());
        return network(num, 0, place(food), std::move(pairs), edge_rule::positive,
                       std::move(names_));
    }

  private:
    const char* file_;
    std::FILE* diag_;
    std::unordered_map<std::string, int> ids_;
    std::vector<std::string> names_;
    std::vector<network::pair_entry> edges_;
    int self_loops_ = 0;
};

// A length as the named formats take it: any finite number strtod reads.
bool finite_length(const std::string& word, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out);
}

// The words of a line, split at white space, and at commas when `commas`.
std::vector<std::string> words_of(const std::string& line, bool commas) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        const bool separator = c == ' ' || c == '\t' || c == '\r' || (commas && c == ',');
        if (separator) {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool read_edgelist(std::istream& in, const char* file, std::FILE* diag, builder& b) {
    std::string line;
    int number = 0;
    bool first = true;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        const std::vector<std::string> words = words_of(line, true);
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
            std::fprintf(diag,
                         "%s:%d: expected SOURCE TARGET [LENGTH] with a finite length: \"%s\"\n",
                         file, number, line.c_str());
            return false;
        }
        const int from = b.node(words[0]);
        const int to = b.node(words[1]);
        b.edge(from, to, length, number);
    }
    return true;
}

bool read_dimacs(std::istream& in, const char* file, std::FILE* diag, builder& b) {
    std::string line;
    int number = 0;
    long long nodes = -1;
    long long arcs = 0;
    long long declared_arcs = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = words_of(line, false);
        if (words.empty() || words[0] == "c") {
            continue;
        }
        if (words[0] == "p") {
            if (words.size() != 4 || words[1] != "sp" || nodes >= 0) {
                std::fprintf(diag, "%s:%d: expected one problem line \"p sp NODES ARCS\"\n", file,
                             number);
                return false;
            }
            nodes = std::atoll(words[2].c_str());
            declared_arcs = std::atoll(words[3].c_str());
            if (nodes < 1 || nodes > 100000000) {
                std::fprintf(diag, "%s:%d: the node count must lie in 1 .. 100000000\n", file,
                             number);
                return false;
            }
            for (long long v = 1; v <= nodes; ++v) {
                b.node(std::to_string(v));
            }
            continue;
        }
        double length = 0.0;
        if (words[0] != "a" || words.size() != 4 || nodes < 0 || !finite_length(words[3], length)) {
            std::fprintf(
                diag,
                "%s:%d: expected an arc \"a FROM TO LENGTH\" after the problem line, with a "
                "finite length\n",
                file, number);
            return false;
        }
        const int from = b.find(words[1]);
        const int to = b.find(words[2]);
        if (from < 0 || to < 0) {
            std::fprintf(diag, "%s:%d: the nodes of an arc must lie in 1 .. %lld\n", file, number,
                         nodes);
            return false;
        }
        ++arcs;
        b.edge(from, to, length, number);
    }
    if (nodes < 0) {
        std::fprintf(diag, "%s: no problem line \"p sp NODES ARCS\"\n", file);
        return false;
    }
    if (arcs != declared_arcs) {
        std::fprintf(diag, "%s:%d: the problem line declares %lld arcs; the file has %lld\n", file,
                     number, declared_arcs, arcs);
        return false;
    }
    return true;
}

}  // namespace

bool format_from_name(const std::string& name, input_format& out) {
    const char* const names[] = {"classic", "dimacs", "edgelist"};
    for (int k = 0; k < 3; ++k) {
        if (name == names[k]) {
            out = static_cast<input_format>(k);
            return true;
        }
    }
    return false;
}

input_format format_for_file(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    if (extension == "gr") {
        return input_format::dimacs;
    }
    if (extension == "txt" || extension == "edges" || extension == "edgelist" ||
        extension == "tsv") {
        return input_format::edgelist;
    }
    return input_format::classic;
}

std::optional<network> load_named_graph(const char* filename, const input_options& options,
                                        std::FILE* diag, int& status) {
    status = 1;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (std::strcmp(filename, "-") != 0) {
        file.open(filename);
        if (!file) {
            std::fprintf(diag, "%s: cannot open: %s\n", filename, std::strerror(errno));
            return std::nullopt;
        }
        in = &file;
    }
    builder b(filename, diag);
    const bool read = options.format == input_format::dimacs
                          ? read_dimacs(*in, filename, diag, b)
                          : read_edgelist(*in, filename, diag, b);
    if (!read) {
        return std::nullopt;
    }
    if (b.nodes() == 0) {
        std::fprintf(diag, "%s: the file holds no edge\n", filename);
        return std::nullopt;
    }
    if (!options.from || !options.to) {
        std::fprintf(diag, "colony: --from and --to name the anthill and the food of %s graph\n",
                     options.format == input_format::dimacs ? "a dimacs" : "an edgelist");
        status = 2;
        return std::nullopt;
    }
    const int start = b.find(*options.from);
    const int food = b.find(*options.to);
    for (const auto& [option, node, name] :
         {std::tuple{"--from", start, *options.from}, std::tuple{"--to", food, *options.to}}) {
        if (node < 0) {
            std::fprintf(diag, "colony: %s: no node '%s' in %s\n", option, name.c_str(), filename);
            status = 2;
            return std::nullopt;
        }
    }
    network net = b.finish(start, food);
    if (net.food() != 0 && !net.reaches_food(0)) {
        std::fprintf(diag,
                     "%s: warning: %s cannot be reached from %s along edges of positive length: "
                     "every ant will be lost\n",
                     filename, options.to->c_str(), options.from->c_str());
    }
    return net;
}

network with_ends(const network& net, int start, int food) {
    if (start == 0) {
        std::vector<network::pair_entry> pairs;
        for (int v = 0; v < net.num(); ++v) {
            for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
                pairs.push_back({v, net.pair_to(s), net.pair_length(s)});
            }
        }
        return network(net.num(), net.anthill(), food, std::move(pairs), net.rule());
    }
    const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
    std::vector<network::pair_entry> pairs;
    std::vector<std::string> names(static_cast<std::size_t>(net.num()));
    for (int v = 0; v < net.num(); ++v) {
        names[static_cast<std::size_t>(place(v))] = std::to_string(v);  // as written in the file
        for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
            pairs.push_back({place(v), place(net.pair_to(s)), net.pair_length(s)});
        }
    }
    return network(net.num(), net.anthill(), place(food), std::move(pairs), net.rule(),
                   std::move(names));
}

}  // namespace colony
