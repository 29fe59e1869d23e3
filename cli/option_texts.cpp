// The texts written from the option table: --help (and so the man page)
// and the manual's table of options, their placeholders filled from the
// defaults' owners and the method table.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "internal/options.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

// The words of a list: "a, b or c", each in `quote`.
std::string listed(const std::vector<const char*>& names, const char* quote) {
    // Three names give "a, b or c", two give "a or b", one stands bare, and an empty list gives an
    // empty string.
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The first name must be tested before the last: in a list of one it is both, and the
        // other order would begin the text with " or ".
        text += std::string(k == 0                  ? ""
                            : k + 1 == names.size() ? " or "
                                                    : ", ") +
                quote + names[k] + quote;
    }
    return text;
}

namespace {

// Help text wrapped at the help's 52 columns, a word at a time; its first
// line at `first` columns, where the option's names reach into the help's.
std::string wrapped(const std::string& text, std::size_t first = 52) {
    // The narrower width holds for the first line only; the first break sets it back to 52.
    std::size_t width = first;
    std::string out;
    std::size_t line = 0;
    // Words are cut at single spaces, so two spaces in a row would yield an empty word. A newline
    // already in the text is taken for a part of its word and does not reset the count.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t space = text.find(' ', at);
        const std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // The 1 is the space before the word: at 47 columns a word of 4 makes 52 and stays, at 48
        // it makes 53 and moves down. The test of line > 0 lets a word longer than the width stand
        // alone on its line, without an empty line before it.
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
            width = 52;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
    }
    return out;
}

// The format table's words for the help and the manual: each format with
// its extensions, and what --length-attribute names in each that takes it.
std::string input_formats_text(const char* quote) {
    // The finished items must outlive the list of pointers made from them below, so they are held
    // in a vector of their own.
    std::vector<std::string> items;
    for (const format_row& row : format_table()) {
        std::string item = quote + std::string(row.name) + quote;
        for (std::size_t k = 0; k < row.extensions.size(); ++k) {
            // The first extension opens the parenthesis and the line after the loop closes it only
            // when there was one, so a format without extensions appears as its bare name.
            item += (k == 0 ? " (" : ", ") + std::string(quote) + "." + row.extensions[k] + quote;
        }
        items.push_back(item + (row.extensions.empty() ? "" : ")"));
    }
    // The pointers are taken in a second loop, once items has stopped growing. A push_back may
    // move the strings, and a short string keeps its characters inside itself, so pointers taken
    // earlier could be left dangling.
    std::vector<const char*> names;
    for (const std::string& item : items) {
        names.push_back(item.c_str());
    }
    // The quotes are already inside the items, around each name and extension, so listed adds
    // none.
    return listed(names, "");
}

// A format whose length_is is null has no words for the length attribute and is left out. The rest
// follow the format table's order.
std::string lengths_text() {
    std::vector<const char*> names;
    for (const format_row& row : format_table()) {
        if (row.length_is != nullptr) {
            names.push_back(row.length_is);
        }
    }
    return listed(names, "");
}

// The pointer to member lets one loop serve any yes-or-no column of the format table, such as
// name_attribute and names_ends. skip_classic is for a sentence that already names classic in its
// own words and would otherwise name it twice.
std::string formats_of(bool format_row::*trait, bool skip_classic) {
    std::vector<const char*> names;
    for (const format_row& row : format_table()) {
        if (row.*trait && !(skip_classic && row.format == input_format::classic)) {
            names.push_back(row.adjective);
        }
    }
    return listed(names, "");
}

}  // namespace

// The names in the method table's order, which matters: filled_text marks the first one as the
// default. The pointers are copied and not the characters.
std::vector<const char*> method_names() {
    std::vector<const char*> names;
    for (const method_row& row : method_table()) {
        names.push_back(row.name);
    }
    return names;
}

// Makes a vector of the array because listed takes one. The help and the error message of --format
// both use it, so they name the same formats.
std::vector<const char*> picture_format_names() {
    return {std::begin(picture_formats), std::end(picture_formats)};
}

namespace {

// The variants' default rates, "as 0.5, mmas 0.02, acs 0.1", each name in `quote`.
std::string default_rates(const char* quote) {
    std::string text;
    for (const method_row& row : method_table()) {
        // A row needs both a rate and trails to be listed, and the test also guards the
        // dereference of row.rate below.
        if (row.rate && row.trails) {
            // The separator depends on whether text is still empty, and not on the row's position,
            // because the first rows may have been skipped.
            text += std::string(text.empty() ? "" : ", ") + quote + row.name + quote + " " +
                    number_text(*row.rate);
        }
    }
    return text;
}

// The walks the variants make when -n is not given (all alike).
std::string default_walks() {
    // The first row with a number of walks speaks for all, so a variant given a different default
    // would not show up in the help. If no row has one, the result is empty.
    for (const method_row& row : method_table()) {
        if (row.walks) {
            return std::to_string(*row.walks);
        }
    }
    return "";
}

// --help's first lines and its last.
constexpr char usage_head[] =
    "Usage: colony [OPTION]... [GRAPH]\n"
    "Look for a short path between two nodes of a weighted directed graph with an\n"
    "ant colony: from node 0 to the food node of the file, or --from and --to. Reads\n"
    "GRAPH (graphe.csv when not given; - for standard input), asks for the number\n"
    "of ants and the evaporation rate unless they are given, prints the length and\n"
    "pheromone matrices and the best path, writes le_plus_court_chemin.txt and\n"
    "draws the graph as test2.dot and test2.dot.png.\n"
    "\n";
// This text passes through filled_text for {render_seconds}, whereas usage_head is copied as it
// stands: a placeholder written there would be printed with its braces.
constexpr char usage_tail[] =
    "\n"
    "With no option the program runs its interactive dialogue on graphe.csv.\n"
    "When an option is given twice, the last one counts.\n"
    "\n"
    "Exit status:\n"
    "  0 when the run went through; 1 when the graph was refused, the answers ended,\n"
    "  memory ran out or a file (standard output included) could not be written; 2\n"
    "  for a usage error; 130 when trials or a study were interrupted.\n"
    "\n"
    "Environment:\n"
    "  COLONY_RENDER_TIMEOUT\n"
    "                        the seconds Graphviz may take to draw a picture\n"
    "                        (default: {render_seconds}; 0: no limit)\n"
    "  DISPLAY, WAYLAND_DISPLAY\n"
    "                        where the pictures are opened; without either they\n"
    "                        are made but not opened\n"
    "\n"
    "Examples:\n"
    "  colony                                  the interactive program on graphe.csv\n"
    "  colony -n 300 -r 0.2 -s 42 --exact g.csv  one seeded run, with the optimum\n"
    "  colony --trials 50 -n 1000 -r 0.1 --json g.csv > trials.json\n"
    "  colony --method mmas --exact --changes c.txt --html run.html g.csv\n"
    "  colony --study s.json --output lines.jsonl    a study on every core\n"
    "  colony --study s.json --plan | parallel       its jobs through GNU parallel\n"
    "  colony --merge --html study.html lines.jsonl  the study's table and page\n"
    "\n"
    "Report bugs to the project's issue tracker, with the command line, the graph\n"
    "and what the program printed.\n";

// The manual's row of the operand.
constexpr char graph_row[] =
    "| `GRAPH` | read this file instead of `graphe.csv` (`-`: standard input); messages name "
    "it as given; the output files still land in the working directory |\n";

// The column the help's texts start at.
constexpr std::size_t help_column = 24;

}  // namespace

// The text with its placeholders filled: the row's bounds, the defaults of
// the run's parameters and options, the method table's rates and walks, the
// pictures' formats.
std::string filled_text(const std::string& text, const range& bounds) {
    // The defaults are read from freshly constructed objects, so a default changed in its struct
    // reaches the help and the manual without an edit of any text.
    const run_parameters params;
    const run_options options;
    // The placeholders are filled in this order, so a value that contained a later placeholder
    // would have that one filled as well. The array is built anew on each call, with every value
    // computed whether the text uses it or not.
    const std::pair<const char*, std::string> values[] = {
        {"{range}", range_text(bounds)},
        {"{walks}", default_walks()},
        {"{rates_short}",
         [] {  // two lines when one is too long
             std::string text = default_rates("");
             // The search for a comma starts at the middle. "as 0.5, mmas 0.02, acs 0.1" has 26
             // characters, so it starts at 13, finds the comma at 17 and breaks before "acs". With
             // no comma in the second half, the text stays on one line.
             const std::size_t cut = text.find(", ", text.size() / 2);
             return cut == std::string::npos ? text : text.replace(cut, 2, ",\n");
         }()},
        {"{rates_md}", default_rates("`")},
        {"{alpha}", number_text(params.alpha)},
        {"{beta}", number_text(params.beta)},
        {"{colony_size}", std::to_string(params.colony_size)},
        {"{q0}", number_text(params.q0)},
        {"{goal_q0}", number_text(goal_q0)},
        {"{ranks}", std::to_string(params.ranks)},
        {"{landmarks}", std::to_string(default_landmarks)},
        {"{large_landmarks}", std::to_string(large_graph_landmarks)},
        {"{large_nodes}", std::to_string(large_graph_nodes)},
        {"{side_by_side_nodes}", std::to_string(side_by_side_nodes)},
        {"{side_by_side_md}",
         [] {
             std::vector<const char*> names;
             for (const method_row& row : method_table()) {
                 if (row.ants_side_by_side) {
                     names.push_back(row.name);
                 }
             }
             return listed(names, "`");
         }()},
        {"{formats}", listed(picture_format_names())},
        {"{format}", picture_formats[0]},
        {"{formats_md}", "`" + std::string(picture_formats[0]) + "` (default) or " +
                             listed(std::vector<const char*>(std::begin(picture_formats) + 1,
                                                             std::end(picture_formats)),
                                    "`")},
        {"{methods_md}",
         [] {
             std::vector<const char*> names = method_names();
             std::string text = listed(names, "`");
             // The list begins with exactly this quoted name, so cutting off its length leaves the
             // rest, separator included, to follow " (default)". The method table must not be
             // empty, as front() needs an element.
             const std::string first = "`" + std::string(names.front()) + "`";
             return first + " (default)" + text.substr(first.size());
         }()},
        {"{length_attribute}", options.input.length_attribute},
        {"{input_formats_help}", wrapped("the graph file's format: " + input_formats_text("") +
                                         " (default: from the extension, classic otherwise)")},
        {"{input_formats_md}", input_formats_text("`")},
        {"{lengths_help}", wrapped("the edges' length: " + lengths_text() +
                                   " (default: " + options.input.length_attribute + ")")},
        {"{lengths_md}", lengths_text()},
        {"{name_formats}", formats_of(&format_row::name_attribute, false)},
        {"{name_help}",
         wrapped("the node attribute that names the nodes, in a " +
                 formats_of(&format_row::name_attribute, false) + " file (igraph writes name)")},
        {"{ends_help}", wrapped("the anthill and the food, by name or number (needed unless "
                                "the file names them: classic, or a " +
                                    formats_of(&format_row::names_ends, true) +
                                    " graph's anthill and food attributes)",
                                46)},
        {"{render_seconds}", std::to_string(options.render_seconds)},
    };
    std::string out = text;
    for (const auto& [name, value] : values) {
        // The search resumes behind the inserted value, so each occurrence is filled and a value
        // that held its own placeholder could not loop for ever.
        for (std::size_t at = out.find(name); at != std::string::npos;
             at = out.find(name, at + value.size())) {
            out.replace(at, std::string(name).size(), value);
        }
    }
    return out;
}

// The pointer leads into a static string built at the first call; it stays valid until the program
// ends, and the caller must not free it.
const char* usage_text() {
    static const std::string text = [] {
        std::string out = usage_head;
        for (const option_row& row : option_table()) {
            if (row.shown == nullptr) {
                continue;  // its help is the row before's
            }
            // An option with only a long name is indented by six columns instead of two, the width
            // of "-n, ", so that all the long names line up.
            const bool has_short = row.shown[0] == '-' && row.shown[1] != '-';
            std::string left = std::string(has_short ? "  " : "      ") + row.shown;
            // "  -n, --ants=N" has 14 characters and gets 10 spaces to reach column 24. "
            // --pheromone-picture" has 25, so it gets the two spaces that keep the columns apart;
            // without that case the unsigned subtraction would wrap around.
            left += std::string(left.size() + 2 > help_column ? 2 : help_column - left.size(), ' ');
            // Filling comes before indenting because some values, such as the wrapped ones, bring
            // line breaks of their own that need the indentation too.
            std::string help = filled_text(row.help, row.bounds);
            for (std::size_t at = help.find('\n'); at != std::string::npos;
                 at = help.find('\n', at + 1)) {
                help.insert(at + 1, help_column, ' ');
            }
            out += left + help + "\n";
        }
        return out + filled_text(usage_tail, range{});
    }();
    return text.c_str();
}

// The manual's table as Markdown, with the operand's row first and unfilled. Rows are chosen by
// manual and not by shown, so an option can appear here and not in the help, or the reverse. An
// effect must stay on one line and hold no bare vertical bar, or its table row would break.
std::string option_table_markdown() {
    std::string out = "| Option | Effect |\n|---|---|\n";
    out += graph_row;
    for (const option_row& row : option_table()) {
        if (row.manual != nullptr) {
            out += std::string("| ") + row.manual + " | " + filled_text(row.effect, row.bounds) +
                   " |\n";
        }
    }
    return out;
}

}  // namespace colony
