// Processes side by side: the program's own executable started again as
// children, each with its standard output and error in files, waited for
// as they end, and asked to stop when the parent is interrupted.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "sys/sys.h"

extern char** environ;

namespace colony {

std::string own_executable() {
    char path[4096];
    const ssize_t got = readlink("/proc/self/exe", path, sizeof path - 1);
    return got > 0 ? std::string(path, static_cast<std::size_t>(got)) : std::string();
}

child_group::~child_group() {
    stop_all();
    for (const long pid : running_) {
        int status = 0;
        waitpid(static_cast<pid_t>(pid), &status, 0);
    }
}

long child_group::start(const std::vector<std::string>& argv, const char* out_file,
                        const char* err_file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file, O_WRONLY | O_TRUNC, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // The child stays in the parent's process group: Ctrl-C at a terminal
    // reaches it as it reaches the parent.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    running_.push_back(pid);
    return pid;
}

std::optional<child_group::ended> child_group::wait_any() {
    while (!running_.empty()) {
        if (interruption::noted() != 0 && !stopping_) {
            stop_all();  // a signal sent to the parent alone is passed on
        }
        for (auto at = running_.begin(); at != running_.end(); ++at) {
            int status = 0;
            const pid_t done = waitpid(static_cast<pid_t>(*at), &status, WNOHANG);
            if (done == static_cast<pid_t>(*at) || (done == -1 && errno == ECHILD)) {
                const long pid = *at;
                running_.erase(at);
                const int code = done == -1            ? 1
                                 : WIFEXITED(status)   ? WEXITSTATUS(status)
                                 : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                       : 1;
                return ended{pid, code};
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

void child_group::stop_all() {
    stopping_ = true;
    for (const long pid : running_) {
        kill(static_cast<pid_t>(pid), SIGTERM);
    }
}

}  // namespace colony
