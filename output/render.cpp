// Graphviz and the viewer as the platform's child processes: which engine,
// and what is said when they are missing, fail or run out of time.
#include "internal/render.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sys/sys.h"

namespace colony {

namespace {

// True when the picture file ends as a whole picture of its format does: a
// PNG with its IEND chunk, an SVG with its closing tag.
bool picture_is_whole(const std::string& picture, const char* format) {
    std::FILE* in = std::fopen(picture.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    char tail[64] = {};
    std::size_t got = 0;
    // Seeking 64 bytes back from the end fails on a shorter file, which is then read from its
    // start.
    if (std::fseek(in, -static_cast<long>(sizeof tail), SEEK_END) != 0) {
        std::rewind(in);
    }
    got = std::fread(tail, 1, sizeof tail, in);
    std::fclose(in);
    const std::string end(tail, got);
    if (std::strcmp(format, "png") == 0) {
        // Twelve bytes: a zero length, the chunk's name and its checksum. The comparison gives the
        // length explicitly because the leading zeros would end a C string at once.
        static const char iend[] = "\0\0\0\0IEND\xae\x42\x60\x82";
        return end.size() >= 12 && end.compare(end.size() - 12, 12, iend, 12) == 0;
    }
    // White space may follow the closing tag. The tag has six characters, so it starts at last -
    // 5, and last must be at least 5 for that index not to wrap around.
    const std::size_t last = end.find_last_not_of(" \t\r\n");
    return last != std::string::npos && last >= 5 && end.compare(last - 5, 6, "</svg>") == 0;
}

}  // namespace

// The estimate grows with the square of the edges: 19300 edges take 16 s, and 38600, twice as
// many, take 64 s.
double sfdp_seconds_for(std::size_t edges) {
    const double share = static_cast<double>(edges) / 19300.0;
    return 16.0 * share * share;
}

const char* engine_for(std::size_t edges) {
    return edges > dot_edge_limit ? "sfdp" : "dot";
}

// Only sfdp is estimated: a graph small enough for dot passes whatever the limit, and a limit of
// zero or less means none. Where sfdp is the engine, 38600 edges pass with 64 s and are refused
// with 60 s.
bool lays_out_in_time(std::size_t edges, int seconds) {
    return edges <= dot_edge_limit || seconds <= 0 ||
           sfdp_seconds_for(edges) <= static_cast<double>(seconds);
}

// Counts each "->" in the text without parsing it. A file that cannot be opened counts as zero
// edges, the same as one without arrows.
std::size_t count_dot_edges(const char* dot_file) {
    std::FILE* in = std::fopen(dot_file, "r");
    if (in == nullptr) {
        return 0;
    }
    std::size_t edges = 0;
    // Kept across blocks, so an arrow whose two characters fall on either side of a block boundary
    // is still counted.
    char previous = 0;
    std::vector<char> block(1 << 16);
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
        for (std::size_t k = 0; k < got; ++k) {
            edges += previous == '-' && block[k] == '>' ? 1 : 0;
            previous = block[k];
        }
    }
    std::fclose(in);
    return edges;
}

// Quotes and backslashes each get a backslash before them, so neither can end the quoted string
// early or start an escape: a"b becomes "a\"b" with its outer quotes.
std::string dot_quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The names are built as render_picture builds them, the format added after the whole file name:
// graph.gv gives graph.gv.png.
void remove_pictures(const char* dot_file) {
    for (const char* format : picture_formats) {
        const std::string picture = std::string(dot_file) + "." + format;
        // A link, a device or a pipe under that name is the user's, not an old picture.
        const std::optional<file_facts> facts = facts_of_name(picture);
        if (facts && facts->kind == file_kind::regular) {
            std::remove(picture.c_str());
        }
    }
}

// Returns true once the picture is drawn, even if it cannot then be shown; each false return
// follows a message on standard error. The target, the estimated time and the engine's presence
// are checked before any child is started, so those refusals have nothing to discard.
bool render_picture(const char* dot_file, const drawing_options& options) {
    // What the outside commands print comes after everything printed so far.
    flush_output(stdout);
    const std::string picture = std::string(dot_file) + "." + options.format;
    // The renderer writes through a link; a device or a pipe is written in
    // place and is neither read back nor removed.
    const output_target target = resolve_output(picture);
    if (target.error != 0) {
        std::fprintf(stderr, "%s: not drawn: cannot write: %s\n", picture.c_str(),
                     std::strerror(target.error));
        return false;
    }
    // Removes the resolved path, not the picture's own name, and leaves a direct target alone.
    const auto discard = [&target] {
        if (!target.direct) {
            std::remove(target.path.c_str());
        }
    };
    const std::size_t edges = count_dot_edges(dot_file);
    const char* engine = engine_for(edges);
    if (!lays_out_in_time(edges, options.time_limit)) {
        // Started, it would only be stopped at the limit, having held the
        // memory of a layout it cannot finish.
        std::fprintf(stderr,
                     "%s: not drawn: %zu edges, more than sfdp lays out in %d s; %s is written\n",
                     picture.c_str(), edges, options.time_limit, dot_file);
        return false;
    }
    if (!on_path(engine)) {
        std::fprintf(stderr, "%s: not drawn: Graphviz (%s) is needed for the picture\n",
                     picture.c_str(), engine);
        return false;
    }
    // The same test as in engine_for, so the notice appears exactly when sfdp was chosen in place
    // of dot.
    if (edges > dot_edge_limit) {
        std::fprintf(stderr,
                     "%s: %zu edges, more than dot lays out in a few seconds: drawn by sfdp\n",
                     dot_file, edges);
    }
    // With -O Graphviz names the output itself, adding the format to the input's name. That must
    // agree with the name in picture, which was resolved above and is checked and opened below.
    const std::string format_flag = std::string("-T") + options.format;
    const ending rendered = run_child({engine, format_flag.c_str(), "-O", dot_file},
                                      options.output_to_stderr, options.time_limit);
    if (rendered.how == outcome::timed_out) {
        std::fprintf(stderr,
                     "%s: not drawn: %s took more than %d s and was stopped; %s is written\n",
                     picture.c_str(), engine, options.time_limit, dot_file);
        discard();  // whatever part of it was written
        return false;
    }
    // The picture is opened only when it is this run's, and whole.
    if (rendered.how == outcome::failed) {
        if (rendered.signal != 0) {
            std::fprintf(stderr, "%s: not drawn: %s was ended by signal %d (%s)\n", picture.c_str(),
                         engine, rendered.signal, signal_description(rendered.signal).c_str());
        } else {
            std::fprintf(stderr, "%s: not drawn: %s exited with status %d\n", picture.c_str(),
                         engine, rendered.status);
        }
        discard();
        return false;
    }
    // What remains is an engine that never ran, so there is no partial picture to discard.
    if (rendered.how != outcome::succeeded) {
        std::fprintf(stderr, "%s: not drawn: %s could not be started\n", picture.c_str(), engine);
        return false;
    }
    // A successful exit alone does not show that all of the picture reached the disk, so its end
    // is read back. A direct target cannot be read back and is taken at the engine's word.
    if (!target.direct && !picture_is_whole(target.path, options.format)) {
        std::fprintf(stderr, "%s: not drawn: %s left it incomplete (is the disk full?)\n",
                     picture.c_str(), engine);
        discard();
        return false;
    }
    if (!options.view || target.direct) {
        return true;
    }
    // A caller that passes a list gets the picture's name there and decides about showing it; no
    // viewer is started here.
    if (options.unshown != nullptr) {
        options.unshown->push_back(picture);
        return true;
    }
    flush_output(stdout);
    if (!on_path("xdg-open")) {
        std::fprintf(stderr, "%s: not opened: xdg-open (xdg-utils) is needed to show it\n",
                     picture.c_str());
        return true;
    }
    // The viewer's outcome is ignored: the picture is already drawn, which is what the result
    // reports.
    run_child({"xdg-open", picture.c_str()}, options.output_to_stderr, 0);
    return true;
}

// Returns what the engine wrote, or nothing with the reason in why. Unlike render_picture it
// prints no message itself, and why is left untouched on success.
std::optional<std::string> graphviz_output(const std::string& description, std::size_t edges,
                                           const char* format, int seconds, std::string& why) {
    const char* engine = engine_for(edges);
    if (!lays_out_in_time(edges, seconds)) {
        why = std::to_string(edges) + " edges are more than sfdp lays out in " +
              std::to_string(seconds) + " s";
        return std::nullopt;
    }
    if (!on_path(engine)) {
        why = std::string("Graphviz (") + engine + ") is needed";
        return std::nullopt;
    }
    const temporary_file input(".gv");
    const temporary_file output(".out");
    const temporary_file messages(".err");  // they name the temporary files: not shown
    std::FILE* out = input.made() ? std::fopen(input.path(), "w") : nullptr;
    const bool written = out != nullptr && std::fwrite(description.data(), 1, description.size(),
                                                       out) == description.size();
    // The order matters: fclose comes before the test of written, so an opened file is closed even
    // after a short write, and a failure to flush the last buffered bytes is caught too. It must
    // be closed before the engine reads it.
    if (out == nullptr || std::fclose(out) != 0 || !written || !output.made() || !messages.made()) {
        why = std::string("cannot write a temporary file: ") + std::strerror(errno);
        return std::nullopt;
    }
    const std::string format_flag = std::string("-T") + format;
    // These are borrowed pointers: the format flag and the temporary files must outlive the call
    // to run_child.
    const std::vector<const char*> argv{engine, format_flag.c_str(), "-o", output.path(),
                                        input.path()};
    const ending ran = run_child(argv, true, seconds, messages.path());
    if (ran.how == outcome::timed_out) {
        why = std::string(engine) + " took more than " + std::to_string(seconds) + " s";
        return std::nullopt;
    }
    if (ran.how != outcome::succeeded) {
        why = std::string(engine) + (ran.how == outcome::not_started ? " could not be started"
                                     : ran.signal != 0               ? " was ended by a signal"
                                                                     : " failed");
        return std::nullopt;
    }
    // Read only after the engine succeeded, so a partial output from a stopped or failed run is
    // never returned.
    std::optional<std::string> text = whole_file_text(output.path());
    if (!text) {
        why = std::string(engine) + " wrote nothing";
    }
    return text;
}

}  // namespace colony
