// Child processes: found on PATH, run in a process group of their own, waited
// for within a time limit, and stopped with their children when it runs out
// or the user interrupts.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "sys/sys.h"

// Looks programs up and runs one child at a time to its end, polling rather than blocking so that
// the deadline and a noted signal are both seen within a few milliseconds. run_child prepares the
// redirections and the process group, catches signals, spawns, then loops until the child ends or
// must be stopped. It relies on interruption for the noted signal, and returns only after it has
// finished waiting for the child.
extern char** environ;

namespace colony {

bool on_path(const char* name) {
    const char* dirs = std::getenv("PATH");
    if (dirs == nullptr) {
        return false;
    }
    for (const char* dir = dirs;; ++dir) {
        const char* colon = std::strchr(dir, ':');
        const int len = static_cast<int>(colon != nullptr ? colon - dir : std::strlen(dir));
        char candidate[4096];
        // An empty entry in PATH means the current directory: "/bin::/usr/bin" tries /bin, then
        // ./, then /usr/bin.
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

ending run_child(const std::vector<const char*>& argv, bool output_to_stderr, int seconds,
                 const char* messages_to) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (messages_to != nullptr) {
        // The actions run in the order they are added: standard error must be the file before
        // standard output is made a copy of it.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages_to, O_WRONLY | O_TRUNC,
                                         0);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    } else if (output_to_stderr) {
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 gives the child a group numbered by its own pid, which is what lets kill(-pid) below
    // reach its children too.
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> args;
    for (const char* a : argv) {
        args.push_back(const_cast<char*>(a));
    }
    args.push_back(nullptr);
    // Installed before the spawn, so that a signal arriving just after it is noted. Its destructor
    // raises the signal again on return, once the child has been dealt with.
    const interruption guard({SIGINT, SIGTERM, SIGHUP}, true);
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
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done == -1 && errno != EINTR)) {
            break;
        }
        const bool late = seconds > 0 && clock::now() >= deadline;
        if (late || interruption::noted() != 0) {
            kill(-pid, SIGTERM);
            const auto grace = clock::now() + std::chrono::seconds(1);
            // SIGTERM gives the child up to a second to end by itself; SIGKILL cannot be caught,
            // so the blocking wait after it is short.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (clock::now() >= grace) {
                    kill(-pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            kill(-pid, SIGKILL);  // whatever of its group is left
            return {late ? outcome::timed_out : outcome::failed};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {outcome::succeeded};
    }
    // Exit status 3 gives {failed, 3, 0}; death by SIGKILL gives {failed, 0, 9}.
    return {outcome::failed, WIFEXITED(status) ? WEXITSTATUS(status) : 0,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::string signal_description(int signal) {
    const char* text = strsignal(signal);
    return text != nullptr ? text : "signal " + std::to_string(signal);
}

}  // namespace colony
