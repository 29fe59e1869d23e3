// Processes side by side: the program's own executable started again as
// children, each with its standard output and error in files of no name,
// waited for as they end, asked to stop when the parent is interrupted, and
// ending with it however it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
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

namespace {

// The name of the word a study leaves in its children's environment: its id.
const char study_parent_variable[] = "COLONY_STUDY_PARENT";

}  // namespace

void end_with_study_parent() {
    const char* word = std::getenv(study_parent_variable);
    if (word == nullptr) {
        return;
    }
    char* end = nullptr;
    const long parent = std::strtol(word, &end, 10);
    unsetenv(study_parent_variable);  // not for the renderers it starts
    if (end == word || *end != '\0' || parent <= 0) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != static_cast<pid_t>(parent)) {
        raise(SIGTERM);  // the study ended before the signal was asked for
    }
}

long child_group::start(const std::vector<std::string>& argv, const unnamed_file& out,
                        const unnamed_file& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.descriptor(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.descriptor(), STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // The environment, with the study's id in it.
    const std::string word =
        std::string(study_parent_variable) + "=" + std::to_string(static_cast<long>(getpid()));
    std::vector<char*> environment;
    const std::size_t name_length = std::strlen(study_parent_variable);
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, study_parent_variable, name_length) != 0 || (*e)[name_length] != '=') {
            environment.push_back(*e);
        }
    }
    environment.push_back(const_cast<char*>(word.c_str()));
    environment.push_back(nullptr);
    pid_t pid = 0;
    // The child stays in the parent's process group: Ctrl-C at a terminal
    // reaches it as it reaches the parent.
    const int spawned =
        posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        errno = spawned;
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
                const int signal = done != -1 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                const int code = done == -1          ? 1
                                 : WIFEXITED(status) ? WEXITSTATUS(status)
                                 : signal != 0       ? 128 + signal
                                                     : 1;
                return ended{pid, code, signal};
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
