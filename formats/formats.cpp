// The graphs people already have, by format: the format of a file, the
// reader it takes, the start and the food chosen by name; and the classic
// graph with other ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "internal/builder.h"

namespace colony {

namespace {

// The first line of a file, without its line end; empty when it cannot be read.
std::string first_line_of(const std::string& file) {
    int error = 0;
    std::FILE* in = formats::open_file(file.c_str(), error);
    if (in == nullptr) {
        return {};
    }
    std::string line;
    // The size test comes before fgetc, so a file without line ends costs at most 65536 bytes
    // here. c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; line.size() < 65536 && (c = std::fgetc(in)) != EOF && c != '\n';) {
        line.push_back(static_cast<char>(c));
    }
    std::fclose(in);
    // A byte order mark is dropped so that the line begins with its first number or column name.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) {
        line.erase(0, 3);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// True when the line starts as a classic file's does: three integers.
bool classic_start(const std::string& line) {
    text_source at{line.c_str()};
    int value = 0;
    // The calls share one source, so 5 0 4 gives three integers, while a line of words fails on
    // the first turn.
    for (int k = 0; k < 3; ++k) {
        if (scan_int(at, value) != scan::good) {
            return false;
        }
    }
    return true;
}

// Declared ahead because load_named_graph calls it before its definition; the unnamed namespace
// further down is this same one.
std::optional<network> load_named(const char* filename, const char* shown,
                                  const input_options& options, std::FILE* diag, int& status);

}  // namespace

// The extension decides first, and the file is opened only when that leaves it classic. A refused
// file still has the format classic, so a caller must look at refusal too.
format_choice format_for_named_file(const std::string& file) {
    format_choice choice{format_for_file(file), {}, {}};
    const std::size_t slash = file.rfind('/');
    const std::size_t dot = file.rfind('.');
    // A dot before the last slash belongs to a directory: in data.v2/graph the dot is at 4 and the
    // slash at 7, so there is no extension.
    if (file == "-" || dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return choice;  // no extension: classic
    }
    const std::string extension = file.substr(dot);
    if (choice.format != input_format::classic) {
        return choice;
    }
    const std::string first = first_line_of(file);
    if (extension == ".csv") {
        if (formats::names_columns(first)) {
            choice.format = input_format::edgelist;
            choice.note = file +
                          ": warning: its first line names columns: read as an edge list "
                          "(--input-format classic reads it as a classic file)";
        }
        return choice;
    }
    // An empty first line, which is also what a file that cannot be opened gives, is not a reason
    // to refuse.
    if (!first.empty() && !classic_start(first)) {
        choice.refusal = "unknown graph format '" + extension + "': give --input-format";
    }
    return choice;
}

std::optional<network> load_named_graph(const char* filename, const input_options& options,
                                        std::FILE* diag, int& status) {
    // Set before reading, so that a plain return of nothing from load_named means a refused file;
    // usage errors overwrite it with 2. It is still 1 after a success, so the returned optional is
    // what tells the two apart.
    status = 1;
    // Messages name the file as given, and standard input as such.
    const char* const shown = std::strcmp(filename, "-") == 0 ? "standard input" : filename;
    try {
        return load_named(filename, shown, options, diag, status);
    } catch (const std::bad_alloc&) {
        std::fprintf(diag, "%s: not enough memory to read the graph\n", shown);
        status = 1;
        return std::nullopt;
    }
}

namespace {

std::optional<network> load_named(const char* filename, const char* shown,
                                  const input_options& options, std::FILE* diag, int& status) {
    // The deleter closes the graph on each early return below, and also when bad_alloc passes
    // through to load_named_graph.
    const std::unique_ptr<std::FILE, void (*)(std::FILE*)> file(
        formats::open_graph(filename, shown, diag), formats::close_graph);
    std::FILE* const in = file.get();
    if (in == nullptr) {
        return std::nullopt;
    }
    formats::builder b(shown, diag);
    formats::self_description self;
    const format_row& row = format_of(options.format);
    std::string text;
    // DOT is read by Graphviz from the stream; the others from their text.
    if (row.format != input_format::dot) {
        if (!formats::read_text(in, shown, diag, text)) {
            return std::nullopt;
        }
        // Formats parsed whole meet NUL bytes in their own parser; the others are refused before
        // their reader sees the text.
        if (!row.whole_file && formats::refuse_nul(text, shown, diag)) {
            return std::nullopt;
        }
    }
    // The classic row has no reader here, so a classic format that reaches this function is read
    // as an edge list.
    const format_row& reader = row.read != nullptr ? row : format_of(input_format::edgelist);
    const bool read = reader.read({in, &text, shown, diag, options, b, self});
    if (!read) {
        return std::nullopt;
    }
    // This must come before the calls of b.name(0) below, which need a first node.
    if (b.nodes() == 0) {
        std::fprintf(diag, "%s: the file holds no edge\n", shown);
        return std::nullopt;
    }
    // The options name the ends before the file does.
    const std::optional<std::string> from = options.from ? options.from : self.from;
    const std::optional<std::string> to = options.to ? options.to : self.to;
    const std::optional<std::string> missing =
        missing_ends(options.format, from.has_value(), to.has_value());
    // Checked only after the reader has run, because the file itself may have filled self.from and
    // self.to.
    if (missing && !options.ends_optional) {
        std::fprintf(diag, "colony: %s\nTry 'colony --help'.\n", missing->c_str());
        status = 2;
        return std::nullopt;
    }
    // Ends that are optional and not named: the first node is the one not named.
    const std::string from_name = from.value_or(b.name(0));
    const std::string to_name = to.value_or(b.name(0));
    const int start = b.find(from_name);
    const int food = b.find(to_name);
    // A negative number means that no node has the name. The start is checked first, so with two
    // unknown names only --from is reported.
    for (const auto& [option, node, name] :
         {std::tuple{"--from", start, from_name}, std::tuple{"--to", food, to_name}}) {
        if (node < 0) {
            std::fprintf(diag, "colony: %s: no node '%s' in %s\n", option, name.c_str(), shown);
            status = 2;
            return std::nullopt;
        }
    }
    std::vector<position> places;
    if (!b.positions(places)) {
        return std::nullopt;
    }
    network net = b.finish(start, food, options.undirected || self.undirected);
    if (!places.empty()) {
        // The positions are in the builder's order. With start 3, the position of node 3 moves to
        // index 0 and that of node 0 to index 3; without this, two nodes would be drawn in each
        // other's place.
        std::swap(places[0], places[static_cast<std::size_t>(start)]);  // as finish renumbers
        net.set_positions(std::move(places));
    }
    // The anthill is node 0 by now, so a food of 0 is the anthill itself and needs no path. An
    // unreachable food is only warned of, and the network is still returned.
    if (net.food() != 0 && !net.reaches_food(0)) {
        std::fprintf(diag,
                     "%s: warning: %s cannot be reached from %s along edges of positive length: "
                     "every ant will be lost\n",
                     shown, to_name.c_str(), from_name.c_str());
    }
    return net;
}

}  // namespace

std::optional<std::string> missing_ends(input_format format, bool from, bool to) {
    if (from && to) {
        return std::nullopt;
    }
    const format_row& row = format_of(format);
    const std::string name = row.name;
    const bool vowel = std::string("aeiou").find(name.front()) != std::string::npos;
    // The extra clause tells users of a format that may name its ends that this file did not;
    // classic is left out of it.
    const std::string graph =
        std::string(vowel ? "an " : "a ") + name + " graph" +
        (row.names_ends && format != input_format::classic ? " that does not name its own" : "");
    if (!from && !to) {
        return "--from and --to are missing: they name the anthill and the food of " + graph;
    }
    // Exactly one end is missing here, so from being present means that the food is the one to ask
    // for.
    return std::string(from ? "--to is missing: it names the food of "
                            : "--from is missing: it names the anthill of ") +
           graph;
}

network with_ends(const network& net, int start, int food) {
    // Nothing trades places when start is already 0: the pairs are copied with their numbers
    // unchanged, and only the food differs.
    if (start == 0) {
        std::vector<network::pair_entry> pairs;
        for (int v = 0; v < net.num(); ++v) {
            for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
                pairs.push_back({v, net.pair_to(s), net.pair_length(s)});
            }
        }
        return network(net.num(), net.anthill(), food, std::move(pairs), net.rule());
    }
    // A swap of two numbers that is its own inverse: with start 3, 3 becomes 0, 0 becomes 3 and 5
    // stays 5.
    const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
    std::vector<network::pair_entry> pairs;
    std::vector<std::string> names(static_cast<std::size_t>(net.num()));
    for (int v = 0; v < net.num(); ++v) {
        // Indexed by the new number and holding the old one: with start 3, names[0] is "3" and
        // names[3] is "0".
        names[static_cast<std::size_t>(place(v))] = std::to_string(v);  // as written in the file
        for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
            // Both ends go through place, or edges would join the wrong nodes. The pairs of old
            // node 0 come first but now carry the number start, so the list is no longer in order
            // of its source.
            pairs.push_back({place(v), place(net.pair_to(s)), net.pair_length(s)});
        }
    }
    return network(net.num(), net.anthill(), place(food), std::move(pairs), net.rule(),
                   std::move(names));
}

}  // namespace colony
