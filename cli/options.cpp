// Reading the command line with CLI11, by the option table: the values, the
// usage errors, the defaults the method gives and the warnings about options
// that would do nothing.
#include "internal/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "output/output.h"
#include "sys/sys.h"

#ifndef COLONY_VERSION
#error "COLONY_VERSION must be defined by the build"
#endif

namespace colony {

namespace {

// The parsing library's errors, in this program's words.
std::string own_words(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::string name = e.get_name();
    if (name == "ExtrasError") {
        std::string first = what.substr(what.find(": ") + 2);
        first = first.substr(0, first.find(' '));
        if (!first.empty() && first[0] == '-') {
            return "unrecognized option '" + first + "'";
        }
        return "'" + first + "': unexpected argument";
    }
    if (name == "ArgumentMismatch") {
        const std::string option = what.substr(0, what.find_first_of(": "));
        return "option '" + option + "' requires an argument";
    }
    return what;
}

// A flag's value, as irace and other tools write a flag's setting:
// "--local-search=true" is the flag, "--local-search=false" its absence (or
// its switch for false where it has one: "--learn=false" is "--no-learn").
// Any other value is a usage error ("--json=0" does not turn it off).
std::vector<std::string> flags_as_given(const CLI::App& app, const std::vector<std::string>& args) {
    std::vector<std::string> given;
    bool operands = false;
    for (const std::string& arg : args) {
        operands = operands || arg == "--";
        const std::size_t equals = arg.find('=');
        if (operands || arg.rfind("--", 0) != 0 || equals == std::string::npos) {
            given.push_back(arg);
            continue;
        }
        const std::string option = arg.substr(0, equals);
        const std::string value = arg.substr(equals + 1);
        bool flag = false;
        for (const CLI::Option* o : app.get_options()) {
            flag = flag || (o->get_expected_min() == 0 && o->check_lname(option.substr(2)));
        }
        if (!flag) {
            given.push_back(arg);
        } else if (value == "true") {
            given.push_back(option);
        } else if (value == "false") {
            // Nothing, or the flag's switch for false where it has one.
            for (const option_row& row : option_table()) {
                if (long_name(row) == option && !off_switch(row).empty()) {
                    given.push_back(off_switch(row));
                }
            }
        } else {
            throw usage_error{"option '" + option + "' doesn't allow an argument"};
        }
    }
    return given;
}

// What "--option=" gives the parsing library as its value: a text no
// argument can hold (a C string ends at its first NUL), turned back into the
// empty value once the line is read. Without it, "--html= graph.csv" would
// take the next argument as the page's name.
const std::string empty_value("\0", 1);

// The arguments the parsing library reads, and the operands after "--".
struct split_arguments {
    std::vector<std::string> options;
    std::vector<std::string> operands;
};

split_arguments split_at_end_of_options(const std::vector<std::string>& args) {
    split_arguments split;
    bool operands = false;
    for (const std::string& arg : args) {
        if (operands) {
            split.operands.push_back(arg);
        } else if (arg == "--") {
            operands = true;
        } else if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.find('=') == arg.size() - 1) {
            split.options.push_back(arg.substr(0, arg.size() - 1));
            split.options.push_back(empty_value);
        } else {
            split.options.push_back(arg);
        }
    }
    return split;
}

}  // namespace

const char* version_text() {
    return "colony " COLONY_VERSION
           "\n"
           "Copyright (C) 2026 the colony developers.\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// A setting the method does not read is said, with the methods that do when
// there is one alone.
void warn_unread_settings(const CLI::App& app, method how, std::FILE* err) {
    const unsigned read = method_info(how).settings;
    for (const option_row& row : option_table()) {
        const std::string setting = long_name(row);
        const unsigned flag = row.setting;
        if (flag == 0 || app.count(setting) == 0 || (read & flag) != 0) {
            continue;
        }
        std::vector<const char*> users;
        for (const method_row& row : method_table()) {
            if ((row.settings & flag) != 0) {
                users.push_back(row.name);
            }
        }
        // A method that reads no setting is said to be the reason.
        if (read != 0 && users.size() == 1) {
            std::fprintf(err, "colony: warning: %s has an effect on %s alone\n", setting.c_str(),
                         users.front());
        } else {
            std::fprintf(err, "colony: warning: %s has no effect on the %s method\n",
                         setting.c_str(), method_name(how));
        }
    }
}

// The rules that join options: the defaults the method gives, and the
// warnings about options that would do nothing.
void settle(const CLI::App& app, run_options& options, std::FILE* err) {
    // The variants take the literature's rate and a fixed effort; classic asks.
    if (!options.rate) {
        options.rate = default_rate(options.params.how);
    }
    if (!options.ants) {
        options.ants = method_info(options.params.how).walks;
    }
    warn_unread_settings(app, options.params.how, err);
    // Options that would not do anything in this combination.
    const bool goal = (method_info(options.params.how).settings & uses_heuristic) != 0 &&
                      options.params.heuristic == heuristic_kind::goal;
    if (app.count("--learn") > 0 && app.count("--no-learn") > 0) {
        throw usage_error{"--learn and --no-learn: the ants learn or they do not"};
    }
    // Under the goal the ants learn unless told not to (see Methods).
    options.params.learn = (method_info(options.params.how).settings & uses_learn) != 0 &&
                           options.learn.value_or(goal);
    if (app.count("--threads") > 0 && !method_info(options.params.how).ants_side_by_side) {
        std::fprintf(err,
                     "colony: warning: --threads has no effect with --method %s, whose ants walk "
                     "one after another\n",
                     method_name(options.params.how));
    }
    if (app.count("--jobs") > 0 && !options.trials && !options.study_file && !goal) {
        std::fputs("colony: warning: --jobs has no effect without --trials or --heuristic goal\n",
                   err);
    }
    for (const char* drawing : {"--pheromone-picture", "--format"}) {
        if (app.count(drawing) > 0 && options.trials) {
            std::fprintf(err,
                         "colony: warning: %s has no effect with --trials, which draw nothing\n",
                         drawing);
        }
    }
    for (const char* part : {"--plan", "--job", "--output"}) {
        if (app.count(part) > 0 && !options.study_file) {
            std::fprintf(err, "colony: warning: %s has no effect without --study\n", part);
        }
    }
    if (options.csv && !options.merge) {
        std::fputs("colony: warning: --csv has no effect without --merge\n", err);
    }
    if (options.wide && (!options.merge || options.csv || options.json || options.html_file)) {
        std::fputs("colony: warning: --wide has no effect without --merge's console table\n", err);
    }
    if (options.csv && options.json && options.merge) {
        throw usage_error{"--csv and --json: the table is given one way at a time"};
    }
    if (options.wait && !options.output_file) {
        std::fputs("colony: warning: --wait has no effect without --output\n", err);
    }
    if (options.study_file) {
        if (options.job && options.output_file) {
            throw usage_error{
                "--output has no effect with --job, whose lines go to standard output"};
        }
        for (const char* other : {"--html", "--trace", "--ants", "--trials"}) {
            if (app.count(other) > 0) {
                throw usage_error{std::string(other) +
                                  " has no effect with --study, which gives each job its own" +
                                  (std::string(other) == "--html"
                                       ? " (--merge --html draws a study's page)"
                                       : "")};
            }
        }
    }
    if (options.params.restart_on_change && !options.changes_file) {
        std::fputs("colony: warning: --restart-on-change has no effect without --changes\n", err);
    }
    if (app.count("--trace-every") > 0 && !options.trace_file && !options.html_file) {
        std::fputs("colony: warning: --trace-every has no effect without --trace or --html\n", err);
    }
    const input_format graph_format =
        options.graph_format.value_or(format_for_file(options.graph_file));
    // An option of a format's reading, given for a format whose row does not read it.
    const format_row& row = format_of(graph_format);
    if (app.count("--length-attribute") > 0 && row.length_is == nullptr) {
        std::fprintf(err, "colony: warning: --length-attribute has an effect on %s alone\n",
                     formats_reading_lengths().c_str());
    }
    for (const auto& [option, trait] : {std::pair{"--name-attribute", &format_row::name_attribute},
                                        std::pair{"--coordinates", &format_row::coordinates}}) {
        if (app.count(option) > 0 && !(row.*trait)) {
            std::fprintf(err, "colony: warning: %s has an effect on %s alone\n", option,
                         formats_with(trait).c_str());
        }
    }
    if (app.count("--format") > 0 && !options.draw && !options.pheromone_picture &&
        !options.trials) {
        std::fputs(
            "colony: warning: --format has no effect with --no-draw, which draws "
            "nothing\n",
            err);
    }
    if (app.count("--matrices") > 0 && (options.json || options.trials)) {
        std::fprintf(err, "colony: warning: --matrices has no effect with %s\n",
                     options.json ? "--json" : "--trials");
    }
}

}  // namespace

parsed_command_line parse_command_line(int argc, const char* const* argv, run_options& options,
                                       std::FILE* out, std::FILE* err) {
    CLI::App app{"colony", "colony"};
    options.any_option = argc > 1;
    app.set_help_flag();  // help and version are this program's own texts
    app.allow_extras();   // unknown options are said in this program's words
    // As in GNU tools, an option given twice counts once: the last time.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const std::vector<option_row>& table = option_table();
    std::vector<std::string> texts(table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].value != nullptr) {
            app.add_option(table[k].names, texts[k]);
        } else {
            app.add_flag(table[k].names);  // counted: its row says what it does
        }
    }
    std::vector<std::string> graphs;
    app.add_option("graph", graphs)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        split_arguments split = split_at_end_of_options(
            flags_as_given(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc)));
        std::vector<std::string> reversed(split.options.rbegin(), split.options.rend());
        app.parse(reversed);
        for (std::string& value : texts) {
            if (value == empty_value) {
                value.clear();
            }
        }
        graphs.insert(graphs.end(), split.operands.begin(), split.operands.end());
        if (app.count("--merge") > 0) {  // the operands are the studies' results
            options.merge_files = std::move(graphs);
            graphs.clear();
        }
        if (!app.remaining().empty()) {
            const std::string first = app.remaining().front();
            throw usage_error{!first.empty() && first[0] == '-'
                                  ? "unrecognized option '" + first + "'"
                                  : "'" + first + "': unexpected argument"};
        }
        const bool help = app.count("--help") > 0;
        if (help || app.count("--version") > 0) {
            // A text longer than the stream's buffer is written, and may fail, here.
            errno = 0;
            if (std::fputs(help ? usage_text() : version_text(), out) == EOF && out == stdout) {
                note_standard_output_error(errno != 0 ? errno : EIO);
            }
            return {false, 0};
        }
        std::vector<std::size_t> order(table.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        std::stable_sort(order.begin(), order.end(), [&table](std::size_t a, std::size_t b) {
            return table[a].read_order < table[b].read_order;
        });
        bool graph_read = false;
        for (const std::size_t k : order) {
            if (table[k].read_order >= 3 && !graph_read) {
                graph_read = true;
                if (graphs.size() > 1) {
                    throw usage_error{"'" + graphs[1] + "': only one graph file can be given"};
                }
                if (!graphs.empty()) {
                    if (graphs[0].empty()) {
                        throw usage_error{"the graph file's name is empty"};
                    }
                    options.graph_file = graphs[0];
                    options.graph_named = true;
                }
            }
            if (table[k].apply != nullptr && app.count(long_name(table[k])) > 0) {
                table[k].apply(table[k], texts[k], options);
            }
        }
        settle(app, options, err);
    } catch (const usage_error& e) {
        std::fprintf(err, "colony: %s\nTry 'colony --help'.\n", e.message.c_str());
        return {false, 2};
    } catch (const CLI::ParseError& e) {
        std::fprintf(err, "colony: %s\nTry 'colony --help'.\n", own_words(e).c_str());
        return {false, 2};
    }
    return {true, 0};
}

}  // namespace colony
