// Graphviz and the viewer as child processes: which engine, how long, and
// what is said when they are missing, fail or run out of time.
#include "graphe/render.h"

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

extern char** environ;

namespace colony {

namespace {

// True when `name` is an executable file in one of PATH's directories.
bool on_path(const char* name) {
    const char* dirs = std::getenv("PATH");
    if (dirs == nullptr) {
        return false;
    }
    for (const char* dir = dirs;; ++dir) {
        const char* colon = std::strchr(dir, ':');
        const int len = static_cast<int>(colon != nullptr ? colon - dir : std::strlen(dir));
        char candidate[4096];
        const int n = len == 0
                          ? std::snprintf(candidate, sizeof candidate, "./%s", name)
                          : std::snprintf(candidate, sizeof candidate, "%.*s/%s", len, dir, name);
        struct stat st {};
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
        interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = note_signal;
        sigemptyset(&sa.sa_mask);
        for (int i = 0; i < 3; ++i) {
            sigaction(signals_[i], &sa, &old_[i]);
        }
    }
    ~signal_guard() {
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

// Runs argv[0] with `argv` in a process group of its own, so that it and its
// children can be stopped together; waits at most `seconds` (0: no limit).
outcome run_child(const std::vector<const char*>& argv, bool output_to_stderr, int seconds) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (output_to_stderr) {
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> args;
    for (const char* a : argv) {
        args.push_back(const_cast<char*>(a));
    }
    args.push_back(nullptr);
    signal_guard guard;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        return outcome::not_started;
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done == -1 && errno != EINTR)) {
            break;
        }
        const bool late = seconds > 0 && clock::now() >= deadline;
        if (late || interrupted != 0) {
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
            kill(-pid, SIGKILL);  // whatever of its group is left
            return late ? outcome::timed_out : outcome::failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome::succeeded : outcome::failed;
}

}  // namespace

int render_time_limit() {
    const char* setting = std::getenv("COLONY_RENDER_TIMEOUT");
    if (setting == nullptr) {
        return 60;
    }
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(setting, &end, 10);
    if (end == setting || *end != '\0' || errno != 0 || seconds < 1 || seconds > INT_MAX) {
        return 60;
    }
    return static_cast<int>(seconds);
}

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

void remove_pictures(const char* dot_file) {
    for (const char* format : picture_formats) {
        const std::string picture = std::string(dot_file) + "." + format;
        std::remove(picture.c_str());
    }
}

bool render_picture(const char* dot_file, const drawing_options& options) {
    // What the outside commands print comes after everything printed so far.
    std::fflush(stdout);
    const std::string picture = std::string(dot_file) + "." + options.format;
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
    const outcome rendered = run_child({engine, format_flag.c_str(), "-O", dot_file},
                                       options.output_to_stderr, options.time_limit);
    if (rendered == outcome::timed_out) {
        std::fprintf(stderr,
                     "%s: not drawn: %s took more than %d s and was stopped; %s is written\n",
                     picture.c_str(), engine, options.time_limit, dot_file);
        std::remove(picture.c_str());  // whatever part of it was written
        return false;
    }
    // The picture is opened only when it is this run's.
    if (rendered != outcome::succeeded) {
        return false;
    }
    if (!options.view) {
        return true;
    }
    std::fflush(stdout);
    if (!on_path("xdg-open")) {
        std::fprintf(stderr, "%s: not opened: xdg-open (xdg-utils) is needed to show it\n",
                     picture.c_str());
        return true;
    }
    run_child({"xdg-open", picture.c_str()}, options.output_to_stderr, 0);
    return true;
}

}  // namespace colony
