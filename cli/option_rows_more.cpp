// The options of studies, of merging their lines and of reading the other
// formats, each written once as the run's are (option_table.cpp).
#include <string>
#include <vector>

#include "internal/options.h"

namespace colony {

namespace {

// Studies, and the merge of their lines.
std::vector<option_row> study_rows() {
    // These rows stop at apply, so the defaults hold for the rest: setting 0 ties them to no
    // method, study_part::none keeps them out of study files, and the null irace field keeps them
    // out of irace's. A study therefore cannot name another study or its own output.
    return {
        {"--study", 30, "FILE", "--study=FILE",
         "run the study FILE describes (graphs, configurations,\n"
         "walks, trials): one JSON line per trial",
         "`--study=FILE`",
         "run the study FILE describes on every core, one JSON line per trial on standard "
         "output (see Studies)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // Only the name is stored. An empty one, as in --study=, is a usage error, and the
             // word "file" tells name_value what was left out.
             o.study_file = name_value(r, t, "file");
         }},
        {"--plan", 0, nullptr, "--plan",
         "with --study: print one command line per job, run\n"
         "nothing",
         "`--plan`",
         "with `--study`: print one `colony` command line per job and run nothing, for GNU "
         "parallel, Slurm or any other engine",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.plan = true; }},
        {"--job",
         31,
         "N",
         "--job=N",
         "with --study: run the study's job N alone",
         "`--job=N`",
         "with `--study`: run job N of the study alone, as `--plan` lists it, {range}",
         {1, 2147483647, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // Jobs count from 1, and the upper bound is the largest 32-bit int, so an accepted
             // number fits count_value's result. Whether the study has that many jobs cannot be
             // told here, where only the option's own text is at hand.
             o.job = count_value(r, t);
         }},
        {"--output", 32, "FILE", "--output=FILE",
         "with --study: append the lines to FILE, running only\n"
         "the jobs it does not hold yet",
         "`--output=FILE`",
         "with `--study`: append the lines to FILE instead of standard output, running only "
         "the jobs whose trials it does not hold yet",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // Read after --study (30) and --job (31), so a mistake in either of those is reported
             // first. The row does not look at whether --study was given: each lambda handles its
             // own option alone.
             o.output_file = name_value(r, t, "file");
         }},
        {"--wait", 0, nullptr, "--wait",
         "with --study --output: wait while another study\n"
         "writes to FILE, instead of stopping",
         "`--wait`",
         "with `--study` and `--output`: when another study holds FILE's lock, wait until it "
         "ends (then run only what it left) instead of stopping with exit status 1",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.wait = true; }},
        {"--merge", 0, nullptr, "--merge FILE...",
         "the table of studies' JSON lines (the files given,\n"
         "-: standard input); --csv, --json",
         "`--merge FILE...`",
         "the table of the JSON lines of studies (the files given, `-` for standard input): "
         "per graph and configuration; `--csv` or `--json` instead of the console table",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.merge = true; }},
        {"--irace-parameters", 0, "METHOD", "--irace-parameters=METHOD",
         "print irace's parameter file for METHOD (the\n"
         "settings it reads, their types and domains) and\n"
         "run nothing",
         "`--irace-parameters=METHOD`",
         "print irace's parameter file for METHOD from the option table (each setting the "
         "method reads that is worth tuning, its switch, type, domain and condition) and run "
         "nothing (see Tuning with irace)",
         no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // A starting value for method_from_name to overwrite, not a default. Using a local
             // means o.irace_method is set only after the name has been recognised.
             method m = method::classic;
             if (!method_from_name(t, m)) {
                 // The names come from the method table, as in the message of --method, so the two
                 // lists cannot drift apart.
                 throw usage_error{"--irace-parameters: '" + t + "' is not a method (" +
                                   listed(method_names()) + ")"};
             }
             // Kept apart from o.params.how: --irace-parameters=acs asks for the file about acs
             // and does not choose acs as the method of a run.
             o.irace_method = m;
         }},
        {"--completion", 0, "SHELL", "--completion=SHELL",
         "print the bash or zsh completion script and run\n"
         "nothing",
         "`--completion=SHELL`",
         "print the completion script of `bash` or `zsh`, written from the option table (the "
         "options, the words of those that take one of a list, file names where a file is "
         "asked for), and run nothing; `make install` installs both",
         no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // Exact words again: "fish" or "Bash" is refused. The two shells are written out
             // here, in the message and in both help texts, so a third has to be added to each.
             if (t != "bash" && t != "zsh") {
                 throw usage_error{"--completion: '" + t + "' is not a shell (bash or zsh)"};
             }
             // Past the check the text is exactly bash or zsh, so this row never stores any other
             // word.
             o.completion_shell = t;
         }},
        {"--csv", 0, nullptr, "--csv", "with --merge: the table as CSV", "`--csv`",
         "with `--merge`: the table as CSV", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.csv = true; }},
        {"--wide", 0, nullptr, "--wide",
         "with --merge: the console table with every figure\n"
         "and its interval, in Markdown, one row per line",
         "`--wide`",
         "with `--merge`: the console table with every figure and its bootstrap interval, as a "
         "Markdown table of one row per configuration (the default fits 100 columns: per graph, "
         "the figures without their intervals)",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.wide = true; }},
    };
}

// Reading the other formats; help and version.
std::vector<option_row> format_rows() {
    // --to has null columns and borrows the help of --from, so it must stay right behind it. The
    // rows marked study_part::graph may be given for a study's graph, while --matrices, which only
    // affects printing, may not. --help and --version have a null apply: the parser has to answer
    // them itself and must not call through it.
    return {
        {"--input-format", 13, "FMT", "--input-format=FMT", "{input_formats_help}",
         "`--input-format=FMT`",
         "{input_formats_md} (default: from the extension, see Your own graph)", no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // Only something for format_from_name to write into. Without the option this code
             // does not run, and the format follows from the file's extension.
             input_format f = input_format::classic;
             if (!format_from_name(t, f)) {
                 // The list is built from input_format_names, so a format added there appears in
                 // the message without a change here.
                 throw usage_error{"--input-format: '" + t + "' is not a format (" +
                                   listed(input_format_names()) + ")"};
             }
             o.graph_format = f;
         },
         0, study_part::graph, value_kind::text},
        {"--length-attribute", 2, "NAME", "--length-attribute=NAME", "{lengths_help}",
         "`--length-attribute=NAME`",
         "the lengths' name: {lengths_md} (default `{length_attribute}`)", no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // Read order 2 puts this before the graph file's own turn, so an empty attribute name
             // is reported ahead of a problem with the file. --input-format, at 13, comes after
             // it.
             o.input.length_attribute = name_value(r, t, "attribute");
         },
         0, study_part::graph, value_kind::text},
        {"--name-attribute", 2, "KEY", "--name-attribute=KEY", "{name_help}",
         "`--name-attribute=KEY`",
         "the node attribute whose values name the nodes of a {name_formats} "
         "file (igraph writes `name`; default: the ids, and GML's labels), for `--from`, `--to` "
         "and the answers",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // The attribute chosen here supplies the names that --from and --to are given in, and
             // those the answers print. It is also read before the graph file's turn.
             o.input.name_attribute = name_value(r, t, "attribute");
         },
         0, study_part::graph, value_kind::text},
        {"--coordinates", 21, "FILE", "--coordinates=FILE",
         "a DIMACS graph's coordinate file (p aux sp co N,\n"
         "then v ID X Y): the nodes' positions",
         "`--coordinates=FILE`",
         "a DIMACS coordinate file (`p aux sp co N`, then `v ID X Y`) giving the nodes of a "
         "DIMACS graph their positions (see Your own graph)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // Stores the path alone. The positions in that file are what gives a DIMACS graph a
             // straight-line bound under --heuristic=goal, which matters most with --landmarks=0,
             // where no other bound is left.
             o.input.coordinates = name_value(r, t, "file");
         },
         0, study_part::graph, value_kind::text},
        {"--from", 14, "NODE", "--from=NODE, --to=NODE", "{ends_help}",
         "`--from=NODE`, `--to=NODE`", "the anthill and the food, by name or number", no_range,
         [](const option_row&, const std::string& t, run_options& o) { o.input.from = t; }, 0,
         study_part::graph, value_kind::text},
        {"--to", 15, "NODE", nullptr, nullptr, nullptr, nullptr, no_range,
         [](const option_row&, const std::string& t, run_options& o) { o.input.to = t; }, 0,
         study_part::graph, value_kind::text},
        {"--matrices", 0, nullptr, "--matrices",
         "print the matrices for a graph of another format too", "`--matrices`",
         "print the matrices for a graph of another format too", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.matrices_asked = true; }},
        {"--undirected", 0, nullptr, "--undirected",
         "every edge goes both ways (DOT and GraphML files say\n"
         "so themselves)",
         "`--undirected`", "every edge goes both ways", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.input.undirected = true; },
         0, study_part::graph, value_kind::flag},
        {"-h,--help", 0, nullptr, "-h, --help", "show this help and exit", "`-h`, `--help`",
         "usage on standard output", no_range, nullptr},
        {"-V,--version", 0, nullptr, "-V, --version", "show the version and exit",
         "`-V`, `--version`", "the version, the copyright and the licence (MIT)", no_range,
         nullptr},
    };
}

}  // namespace

// Hands out a reference to one table that lasts until the program ends, so callers may keep
// references to its rows. method_rows, by contrast, builds a new vector at each call.
const std::vector<option_row>& study_and_format_rows() {
    // Built on the first call and, by the language's rule for local statics, just once even if
    // threads arrive together. The studies' rows come first and the formats' after them, which
    // leaves --help and --version at the end of the list.
    static const std::vector<option_row> table = joined({study_rows(), format_rows()});
    return table;
}

}  // namespace colony
