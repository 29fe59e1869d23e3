// Graphviz and the viewer as child processes: which engine, how long, and
// what is said when they are missing, fail or run out of time.
#include "graphe/render.h"

#include "graphe/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// Runs Graphviz and a picture viewer as child processes and checks what they leave behind.
// render_picture draws a DOT file into a picture beside it, while graphviz_output passes a
// description through temporary files and returns the result as a string. Both pick dot or sfdp by
// the number of edges, look the engine up on PATH and go through run_child, which polls the child
// and stops it at the deadline or on a signal. The waits share the process-wide flag interrupted
// and the signal handlers, so two of them must not overlap.
extern char** environ;

namespace colony {

namespace {

// True when `name` is an executable file in one of PATH's directories.
bool on_path(const char* name) {
    const char* dirs = std::getenv("PATH");
    if (dirs == nullptr) {
        return false;
    }
    // dir stands at the start of an entry; the body moves it to the colon that ends the entry, and
    // ++dir steps past that. With PATH "/usr/bin::/bin" and the name dot, the candidates are
    // /usr/bin/dot, ./dot and /bin/dot.
    for (const char* dir = dirs;; ++dir) {
        const char* colon = std::strchr(dir, ':');
        const int len = static_cast<int>(colon != nullptr ? colon - dir : std::strlen(dir));
        char candidate[4096];
        const int n = len == 0
                          ? std::snprintf(candidate, sizeof candidate, "./%s", name)
                          : std::snprintf(candidate, sizeof candidate, "%.*s/%s", len, dir, name);
        struct stat st {};
        // snprintf returns the length it wanted, so 4096 or more means the path was cut short, and
        // it is skipped. Directories can carry the execute bit too, hence the regular-file test.
        if (n > 0 && static_cast<std::size_t>(n) < sizeof candidate && stat(candidate, &st) == 0 &&
            S_ISREG(st.st_mode) && access(candidate, X_OK) == 0) {
            return true;
        }
        if (colon == nullptr) {
            return false;
        }
        dir = colon;
    }
}

// The signal that interrupted a wait for a child, 0 while none has.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void note_signal(int sig) {
    interrupted = sig;
}

// While it lives, Ctrl-C and a termination request are noted instead of
// ending the program at once, so that the child can be stopped first.
class signal_guard {
  public:
    signal_guard() {
        // Cleared before the handlers go in: a number left from an earlier wait would stop the
        // next child at once, and clearing later could lose a signal that has just arrived.
        interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = note_signal;
        sigemptyset(&sa.sa_mask);
        for (int i = 0; i < 3; ++i) {
            sigaction(signals_[i], &sa, &old_[i]);
        }
    }
    ~signal_guard() {
        // The old actions must be back before the raise; raised earlier, the signal would only be
        // noted again.
        for (int i = 0; i < 3; ++i) {
            sigaction(signals_[i], &old_[i], nullptr);
        }
        if (interrupted != 0) {
            std::raise(interrupted);  // now with the handler the program had
        }
    }
    signal_guard(const signal_guard&) = delete;
    signal_guard& operator=(const signal_guard&) = delete;

  private:
    const int signals_[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction old_[3];
};

enum class outcome { succeeded, failed, timed_out, not_started };

// How a child ended: the outcome, and for a failure its exit status or the
// signal that ended it.
struct ending {
    outcome how;
    // Both numbers stay 0 unless run_child reaches its last return, where at most one of them is
    // non-zero.
    int status = 0;
    int signal = 0;
};

// Runs argv[0] with `argv` in a process group of its own, so that it and its
// children can be stopped together; waits at most `seconds` (0: no limit).
// With `messages_to`, what it prints goes to that file instead of ours.
ending run_child(const std::vector<const char*>& argv, bool output_to_stderr, int seconds,
                 const char* messages_to = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // File actions run in the child in the order added: standard error is opened onto messages_to,
    // then standard output becomes a copy of it. Without O_CREAT the file must exist already.
    // messages_to wins over output_to_stderr when both are given.
    if (messages_to != nullptr) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages_to, O_WRONLY | O_TRUNC,
                                         0);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    } else if (output_to_stderr) {
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 gives the child a new group whose id is its own pid, so that kill(-pid, ...) below
    // reaches its children too. A Ctrl-C at the terminal goes to the foreground group and misses
    // this one, so the wait loop has to pass the stop on.
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> args;
    for (const char* a : argv) {
        args.push_back(const_cast<char*>(a));
    }
    args.push_back(nullptr);
    // In place before the child exists, so that a signal during the spawn is noted and acted on in
    // the loop. Its destructor runs on each return below and raises a noted signal again; under
    // the default action the program ends before the caller prints its message.
    signal_guard guard;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        return {outcome::not_started};
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child runs, which leaves room to look at the
        // deadline and at interrupted every 5 ms or so.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done == -1 && errno != EINTR)) {
            break;
        }
        // With seconds at 0 the deadline has passed from the start; the test seconds > 0 is what
        // makes 0 mean no limit.
        const bool late = seconds > 0 && clock::now() >= deadline;
        if (late || interrupted != 0) {
            // The group is asked to end and the child gets one second for it. The inner loop also
            // reaps the child; once the second is over, SIGKILL, which cannot be caught, ends it
            // and the blocking waitpid collects it.
            kill(-pid, SIGTERM);
            const auto grace = clock::now() + std::chrono::seconds(1);
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (clock::now() >= grace) {
                    kill(-pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The child may have ended on SIGTERM while its own children did not. If the group is
            // already empty, this kill merely fails.
            kill(-pid, SIGKILL);  // whatever of its group is left
            return {late ? outcome::timed_out : outcome::failed};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {outcome::succeeded};
    }
    return {outcome::failed, WIFEXITED(status) ? WEXITSTATUS(status) : 0,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// True when the picture file ends as a whole picture of its format does: a
// PNG with its IEND chunk, an SVG with its closing tag.
bool picture_is_whole(const std::string& picture, const char* format) {
    std::FILE* in = std::fopen(picture.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    char tail[64] = {};
    std::size_t got = 0;
    // Seeking 64 bytes back from the end fails for a shorter file, which is then read from its
    // start.
    if (std::fseek(in, -static_cast<long>(sizeof tail), SEEK_END) != 0) {
        std::rewind(in);
    }
    got = std::fread(tail, 1, sizeof tail, in);
    std::fclose(in);
    const std::string end(tail, got);
    if (std::strcmp(format, "png") == 0) {
        // The literal holds null bytes, so its length is given as 12; taken as a C string it would
        // end at its first byte.
        static const char iend[] = "\0\0\0\0IEND\xae\x42\x60\x82";
        return end.size() >= 12 && end.compare(end.size() - 12, 12, iend, 12) == 0;
    }
    // Any format other than png is checked as SVG. White space may follow the tag: last is the
    // index of the final '>', and the six characters from last - 5 must be the tag.
    const std::size_t last = end.find_last_not_of(" \t\r\n");
    return last != std::string::npos && last >= 5 && end.compare(last - 5, 6, "</svg>") == 0;
}

}  // namespace

int render_time_limit(std::FILE* warn) {
    const char* setting = std::getenv("COLONY_RENDER_TIMEOUT");
    if (setting == nullptr) {
        return 60;
    }
    // strtol alone would accept leading blanks, a sign or trailing letters; with this check "+5",
    // "10s" and an empty value are refused.
    bool digits = *setting != '\0';
    for (const char* c = setting; *c != '\0'; ++c) {
        digits = digits && *c >= '0' && *c <= '9';
    }
    // strtol reports a value beyond long through errno, which a successful call does not reset,
    // hence the 0 beforehand. 3000000000 fits a 64-bit long and is caught by the INT_MAX
    // comparison instead.
    errno = 0;
    const long seconds = digits ? std::strtol(setting, nullptr, 10) : -1;
    if (!digits || errno != 0 || seconds > INT_MAX) {
        if (warn != nullptr && digits) {
            std::fprintf(warn,
                         "colony: warning: COLONY_RENDER_TIMEOUT='%s' is out of range (0 .. %d "
                         "seconds): the renderer gets 60 s\n",
                         setting, INT_MAX);
        } else if (warn != nullptr) {
            std::fprintf(warn,
                         "colony: warning: COLONY_RENDER_TIMEOUT='%s' is not a whole number of "
                         "seconds: the renderer gets 60 s\n",
                         setting);
        }
        return 60;
    }
    return static_cast<int>(seconds);
}

// Counts each '-' directly followed by '>', so "a -> b -> c" gives 2. Nothing is parsed: an arrow
// inside a quoted label counts too. A file that cannot be opened gives 0.
std::size_t count_dot_edges(const char* dot_file) {
    std::FILE* in = std::fopen(dot_file, "r");
    if (in == nullptr) {
        return 0;
    }
    std::size_t edges = 0;
    int previous = 0;
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        edges += previous == '-' && c == '>' ? 1 : 0;
        previous = c;
    }
    std::fclose(in);
    return edges;
}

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

// Uses lstat, which looks at the name itself; stat would follow a link and report the regular file
// behind it.
void remove_pictures(const char* dot_file) {
    for (const char* format : picture_formats) {
        const std::string picture = std::string(dot_file) + "." + format;
        struct stat st {};
        // A link, a device or a pipe under that name is the user's, not an old picture.
        if (lstat(picture.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::remove(picture.c_str());
        }
    }
}

bool render_picture(const char* dot_file, const drawing_options& options) {
    // What the outside commands print comes after everything printed so far.
    flush_output(stdout);
    // Given -O, Graphviz adds a dot and the format to the input's name, so graph.dot becomes
    // graph.dot.png; the name built here must match that.
    const std::string picture = std::string(dot_file) + "." + options.format;
    // The renderer writes through a link; a device or a pipe is written in
    // place and is neither read back nor removed.
    const output_target target = resolve_output(picture);
    if (target.error != 0) {
        std::fprintf(stderr, "%s: not drawn: cannot write: %s\n", picture.c_str(),
                     std::strerror(target.error));
        return false;
    }
    const auto discard = [&target] {
        if (!target.direct) {
            std::remove(target.path.c_str());
        }
    };
    const std::size_t edges = count_dot_edges(dot_file);
    const char* engine = edges > dot_edge_limit ? "sfdp" : "dot";
    if (!on_path(engine)) {
        std::fprintf(stderr, "%s: not drawn: Graphviz (%s) is needed for the picture\n",
                     picture.c_str(), engine);
        return false;
    }
    if (edges > dot_edge_limit) {
        std::fprintf(stderr,
                     "%s: %zu edges, more than dot lays out in a few seconds: drawn by sfdp\n",
                     dot_file, edges);
    }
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
                         engine, rendered.signal, strsignal(rendered.signal));
        } else {
            std::fprintf(stderr, "%s: not drawn: %s exited with status %d\n", picture.c_str(),
                         engine, rendered.status);
        }
        discard();
        return false;
    }
    // Only not_started is left here: no engine ran, so this run has nothing to discard.
    if (rendered.how != outcome::succeeded) {
        std::fprintf(stderr, "%s: not drawn: %s could not be started\n", picture.c_str(), engine);
        return false;
    }
    // An exit status of 0 does not prove that the last bytes reached the disk, so the end of the
    // file is checked too.
    if (!target.direct && !picture_is_whole(target.path, options.format)) {
        std::fprintf(stderr, "%s: not drawn: %s left it incomplete (is the disk full?)\n",
                     picture.c_str(), engine);
        discard();
        return false;
    }
    if (!options.view || target.direct) {
        return true;
    }
    flush_output(stdout);
    if (!on_path("xdg-open")) {
        std::fprintf(stderr, "%s: not opened: xdg-open (xdg-utils) is needed to show it\n",
                     picture.c_str());
        return true;
    }
    // The ending is ignored because the picture exists either way. With no time limit, the call
    // waits until xdg-open itself ends.
    run_child({"xdg-open", picture.c_str()}, options.output_to_stderr, 0);
    return true;
}

std::string temporary_directory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

namespace {

// A temporary file that is removed with its owner.
class temporary_file {
  public:
    explicit temporary_file(const char* suffix) {
        path_ = temporary_directory() + "/colony-XXXXXX" + suffix;
        // mkstemps replaces the six X within path_ and needs the suffix length to find them. It
        // creates the file, so the name stays taken after the descriptor is closed and can be
        // opened again later.
        const int fd = mkstemps(path_.data(), static_cast<int>(std::strlen(suffix)));
        if (fd < 0) {
            path_.clear();
        } else {
            close(fd);
        }
    }
    ~temporary_file() {
        if (!path_.empty()) {
            std::remove(path_.c_str());
        }
    }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    bool made() const { return !path_.empty(); }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};

}  // namespace

std::optional<std::string> graphviz_output(const std::string& description, std::size_t edges,
                                           const char* format, int seconds, std::string& why) {
    const char* engine = edges > dot_edge_limit ? "sfdp" : "dot";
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
    // fclose stands before !written so that the stream is closed even after a short write; it can
    // also report a failure that shows only when the buffer is flushed.
    if (out == nullptr || std::fclose(out) != 0 || !written || !output.made() || !messages.made()) {
        why = std::string("cannot write a temporary file: ") + std::strerror(errno);
        return std::nullopt;
    }
    const std::string format_flag = std::string("-T") + format;
    const ending ran = run_child({engine, format_flag.c_str(), "-o", output.path(), input.path()},
                                 true, seconds, messages.path());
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
    std::FILE* in = std::fopen(output.path(), "rb");
    if (in == nullptr) {
        why = std::string(engine) + " wrote nothing";
        return std::nullopt;
    }
    std::string text;
    char block[65536];
    // Appending by count keeps the null bytes a binary format may contain.
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
        text.append(block, got);
    }
    std::fclose(in);
    return text;
}

}  // namespace colony
