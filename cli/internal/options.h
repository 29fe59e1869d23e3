// The command line, read into run_options.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace colony {

// A usage error: the message names the option.
struct usage_error {
    std::string message;
};

// The bounds of an option's number: low .. high, or strictly between them
// when `open`; none when both are 0.
struct range {
    double low = 0.0;
    double high = 0.0;
    bool open = false;
};

// "1 .. 1024", or "strictly between 0 and 1".
std::string range_text(const range& bounds);

// One option of the command line, written once (option_table.cpp). In the
// help and the manual's text, "{range}" stands for its bounds and other
// names in braces for the defaults of their owners.
struct option_row {
    const char* names;  // as the parser takes them: "-n,--ants"
    // When its value is read, among the others: the usage error said, of
    // several, is the one read first. Before the graph file's when below 3.
    int read_order;
    const char* value;   // the value's name ("N"); null for a flag
    const char* shown;   // --help's left column; null: this row shares the help of the one before
    const char* help;    // --help's text, one line per "\n"
    const char* manual;  // the manual table's left column; null: shares the row before's
    const char* effect;  // the manual table's text
    range bounds;
    // Reads the option's text (empty for a flag) into the options; throws
    // usage_error. Null for --help and --version, which the parser answers.
    void (*apply)(const option_row& row, const std::string& text, run_options& options);
    // The method setting it gives (a method_setting): a method whose row
    // lacks it is warned of. 0: none.
    unsigned setting = 0;
    // Where a study may give it, as its key (the long name, '_' for '-'),
    // and the kind of value it takes there.
    study_part part = study_part::none;
    value_kind kind = value_kind::text;
    // How irace tunes it (--irace-parameters): its type and the domain it
    // searches, in irace's words ("r (0, 5)": a real, "i (2, 100)": an
    // integer, "c (walk, rest)": a choice), narrower than the bounds where
    // those are what the program takes rather than what is worth trying;
    // null: not tuned. `irace_if`: the condition under which it counts, in
    // irace's R syntax over the other settings' keys, or null.
    const char* irace = nullptr;
    const char* irace_if = nullptr;
};

// The values' rules (option_values.cpp), each for the row's option and
// within its bounds; a usage error naming the option otherwise.
int ants_value(const option_row& row, const std::string& text);        // 0 .. the int range
int count_value(const option_row& row, const std::string& text);       // a whole number
double decimal_value(const option_row& row, const std::string& text);  // a decimal number
unsigned seed_value(const option_row& row, const std::string& text);   // 0 .. 2^32 - 1
// A name that must not be empty: `what` is what it names ("file").
std::string name_value(const option_row& row, const std::string& text, const char* what);

// The text with its placeholders filled ({range} by the bounds, the
// defaults, the rates and the formats), as the help and the manual show it.
std::string filled_text(const std::string& text, const range& bounds);

// No bounds: a flag's, or a text's.
inline constexpr range no_range{};

// The words of a list: "a, b or c", each in `quote`.
std::string listed(const std::vector<const char*>& names, const char* quote = "");
// The methods' names, in the method table's order; the pictures' formats.
std::vector<const char*> method_names();
std::vector<const char*> picture_format_names();

// The options, in --help's order: those of a run (option_table.cpp, the
// methods' in option_rows_methods.cpp), then those of studies and of the
// other formats (option_rows_more.cpp).
const std::vector<option_row>& option_table();
const std::vector<option_row>& run_option_rows();
// The parts of the table, one after another.
std::vector<option_row> joined(std::initializer_list<std::vector<option_row>> parts);
// The method's options (option_rows_methods.cpp), among those of a run.
std::vector<option_row> method_rows();
const std::vector<option_row>& study_and_format_rows();

// The row's long name: "--ants".
std::string long_name(const option_row& row);
// The setting's key, as a study and irace name it: the long name without
// its dashes, '_' for '-' ("colony_size").
std::string setting_key(const option_row& row);
// A flag's switch for false: "--no-learn" for --learn where the table has
// that row; empty otherwise.
std::string off_switch(const option_row& row);

// The manual's table of the options, in Markdown, the operand GRAPH first.
std::string option_table_markdown();

// The texts of --help and --version.
const char* usage_text();
const char* version_text();

}  // namespace colony
