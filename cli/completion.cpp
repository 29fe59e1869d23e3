// The shells' completion of the command line, written from the option
// table: bash's function and zsh's, each offering the options, the values
// of those that take a word of a list (the methods, the formats, the
// heuristics, the deposits, the shells) and file or directory names where
// a file or a directory is asked for, and graph files for the operand.
#include <string>
#include <vector>

#include "internal/options.h"

namespace colony {

namespace {

// What an option's value is completed with.
struct completed_value {
    std::vector<std::string> words;  // a list of words, or
    bool file = false;               // a file name, or
    bool directory = false;          // a directory name (none of them: nothing)
};

// The words of an irace domain "c (a, b)".
std::vector<std::string> choices_of(const char* domain) {
    std::vector<std::string> words;
    const std::string d = domain;
    if (d.rfind("c (", 0) != 0) {
        return words;
    }
    std::string word;
    for (const char c : d.substr(3)) {
        if (c == ',' || c == ')') {
            words.push_back(word);
            word.clear();
        } else if (c != ' ') {
            word += c;
        }
    }
    return words;
}

completed_value value_of(const option_row& row) {
    completed_value v;
    const std::string name = long_name(row);
    const auto all = [](const std::vector<const char*>& names) {
        return std::vector<std::string>(names.begin(), names.end());
    };
    if (name == "--method" || name == "--irace-parameters") {
        v.words = all(method_names());
    } else if (name == "--input-format") {
        v.words = all(input_format_names());
    } else if (name == "--format") {
        v.words = all(picture_format_names());
    } else if (name == "--completion") {
        v.words = {"bash", "zsh"};
    } else if (row.irace != nullptr && !choices_of(row.irace).empty() &&
               row.kind != value_kind::flag) {
        v.words = choices_of(row.irace);
    } else if (row.value != nullptr && std::string(row.value) == "FILE") {
        v.file = true;
    } else if (row.value != nullptr && std::string(row.value) == "DIR") {
        v.directory = true;
    }
    return v;
}

// Every name of a row: "-n" and "--ants" of "-n,--ants".
std::vector<std::string> names_of(const option_row& row) {
    std::vector<std::string> names;
    std::string name;
    for (const char* c = row.names;; ++c) {
        if (*c == ',' || *c == '\0') {
            names.push_back(name);
            name.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            name += *c;
        }
    }
    return names;
}

std::string joined_words(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

std::string bash_script() {
    // Names of files, one a line (a name may hold blanks), are quoted as
    // files only where files are completed:
    // "-o filenames" for the whole command would quote the '=' of
    // "--changes=" as "--changes\=".
    const std::string files = "compopt -o filenames 2>/dev/null; ";
    std::string options;
    std::string cases;
    for (const option_row& row : option_table()) {
        const std::vector<std::string> names = names_of(row);
        for (const std::string& n : names) {
            options += (options.empty() ? "" : " ") + n +
                       (row.value != nullptr && n.size() > 2 ? "=" : "");
        }
        if (row.value == nullptr) {
            continue;
        }
        const completed_value v = value_of(row);
        std::string pattern;
        for (const std::string& n : names) {
            pattern += (pattern.empty() ? "" : "|") + n;
        }
        const std::string action =
            !v.words.empty()
                ? "COMPREPLY=($(compgen -W '" + joined_words(v.words) + "' -- \"$cur\"))"
            : v.file      ? files + "mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")"
            : v.directory ? files + "mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")"
                          : "COMPREPLY=()";
        cases += "    " + pattern + ") " + action + "; return ;;\n";
    }
    return "# bash completion for colony, written by `colony --completion bash` from its\n"
           "# option table.\n"
           "_colony() {\n"
           "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "  # --option=value: bash splits the words at '='.\n"
           "  if [[ $cur == = ]]; then cur=''; prev=${COMP_WORDS[COMP_CWORD-1]}; "
           "elif [[ $prev == = ]]; then prev=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
           "  case $prev in\n" +
           cases +
           "  esac\n"
           "  if [[ $cur == -* ]]; then\n"
           "    COMPREPLY=($(compgen -W '" +
           options +
           "' -- \"$cur\"))\n"
           "    [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
           "    return\n"
           "  fi\n"
           "  " +
           files +
           "mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "}\n"
           "complete -F _colony colony\n";
}

// A row's help for zsh's _arguments: filled, on one line, cut at a word
// near 60 characters, and brackets, colons and quotes escaped.
std::string zsh_text(const option_row& row, const char* help) {
    std::string line = filled_text(help, row.bounds);
    for (char& c : line) {
        c = c == '\n' ? ' ' : c;
    }
    if (line.size() > 60) {
        const std::size_t cut = line.rfind(' ', 60);
        line = line.substr(0, cut == std::string::npos ? 60 : cut) + "...";
    }
    std::string text;
    for (const char c : line) {
        if (c == '[' || c == ']' || c == ':' || c == '\\') {
            text += '\\';
        }
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text;
}

std::string zsh_script() {
    std::string specs;
    const char* help = "";
    for (const option_row& row : option_table()) {
        help = row.help != nullptr ? row.help : help;  // a row without shares the one before's
        const completed_value v = value_of(row);
        const std::string action = !v.words.empty()       ? ":value:(" + joined_words(v.words) + ")"
                                   : v.file               ? ":file:_files"
                                   : v.directory          ? ":directory:_directories"
                                   : row.value != nullptr ? ":" + std::string(row.value) + ": "
                                                          : "";
        for (const std::string& n : names_of(row)) {
            const std::string form = row.value != nullptr && n.size() > 2 ? n + "=" : n;
            specs += "  '" + form + "[" + zsh_text(row, help) + "]" + action + "' \\\n";
        }
    }
    return "#compdef colony\n"
           "# zsh completion for colony, written by `colony --completion zsh` from its\n"
           "# option table.\n"
           "_arguments -s \\\n" +
           specs + "  '*:graph file:_files'\n";
}

}  // namespace

std::string completion_script(const std::string& shell) {
    return shell == "zsh" ? zsh_script() : bash_script();
}

}  // namespace colony
