// The fixture of the end-to-end tests: the real executable run in a scratch
// directory, answers on standard input, a stand-in viewer first on PATH.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support.h"

namespace colony {

using fixture::file_exists;
using fixture::read_file;
using fixture::scratch_dir;
using fixture::write_file;

struct program_run {
    int status;
    std::string out;
    std::string err;
};

class Program : public ::testing::Test {
  protected:
    Program() {
        const std::string bin = io_ / "bin";
        std::system(("mkdir -p '" + bin + "'").c_str());
        write_file(bin + "/xdg-open",
                   "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + viewer_log() + "'\n");
        std::system(("chmod +x '" + bin + "/xdg-open'").c_str());
    }

    std::string viewer_log() const { return io_ / "xdg-open.log"; }

    // Runs the program in the work directory. `path` follows the stand-in
    // viewer's directory (by default the real PATH); standard output goes to
    // `out` when it is given.
    program_run run(const std::string& answers, const std::string& path = "$PATH",
                    const std::string& out = "") {
        return [&] {
            how h;
            h.answers = answers;
            h.path = path;
            h.out = out;
            return run_with(h);
        }();
    }

    struct how {
        std::string answers;
        std::string path = "$PATH";
        std::string out;       // standard output's file (empty: captured)
        std::string env;       // VAR=value ... for the program
        std::string args;      // the command-line arguments, as the shell reads them
        std::string redirect;  // replaces the standard redirections when not empty
    };

    program_run run_with(const how& h) {
        write_file(io_ / "stdin", h.answers);
        const std::string out_file = h.out.empty() ? io_ / "stdout" : h.out;
        std::remove((io_ / "stderr").c_str());
        const std::string redirect =
            !h.redirect.empty()
                ? h.redirect
                : "< '" + (io_ / "stdin") + "' > '" + out_file + "' 2> '" + (io_ / "stderr") + "'";
        // A display for the stand-in viewer, and the program's temporary
        // files in the test's own scratch directory, unless the test's own
        // env says otherwise.
        std::filesystem::create_directories(io_ / "tmp");
        const std::string cmd = "cd '" + work_.path() + "' && PATH='" + (io_ / "bin") +
                                "':" + h.path + " DISPLAY=:0 TMPDIR='" + (io_ / "tmp") + "' " +
                                h.env + " '" COLONY_EXE "' " + h.args + " " + redirect;
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, h.out.empty() ? read_file(out_file) : "",
                read_file(io_ / "stderr")};
    }

    // A run with these arguments, as the shell reads them, and answers.
    program_run with(const std::string& args, const std::string& answers = "") {
        how h;
        h.args = args;
        h.answers = answers;
        return run_with(h);
    }

    // A stand-in command first on PATH, in place of the real one.
    void stand_in(const std::string& name, const std::string& script) {
        const std::string file = io_ / ("bin/" + name);
        write_file(file, "#!/bin/sh\n" + script);
        std::system(("chmod +x '" + file + "'").c_str());
    }
    std::string io(const std::string& name) const { return io_ / name; }

    // A shell command run in the work directory, with the program first on
    // PATH under its own name (as a study's plan and a tuner's runner call it).
    program_run shell(const std::string& command) {
        std::system(("ln -sf '" COLONY_EXE "' '" + io("bin/colony") + "'").c_str());
        std::filesystem::create_directories(io("tmp"));
        const std::string cmd = "cd '" + work_.path() + "' && PATH='" + io("bin") +
                                "':$PATH; export TMPDIR='" + io("tmp") + "'; (" + command +
                                ") > '" + io("out") + "' 2> '" + io("err") + "'";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(io("out")), read_file(io("err"))};
    }

    std::string work(const std::string& name) const { return work_ / name; }
    void graph_file(const std::string& text) { write_file(work("graphe.csv"), text); }

    scratch_dir work_;
    scratch_dir io_;
};

// The chain 0 -> 1 -> 2 (lengths 2 and 3), the food at 2: every ant that
// walks takes it, so its results do not depend on the draws.
inline const std::string chain_graph = "3 0 2\n0 1 2\n1 2 3\n";

// True when the process has a handler for SIGINT (its SigCgt mask in /proc).
inline bool catches_sigint(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGINT - 1) & 1) != 0;
        }
    }
    return false;
}

inline bool is_png(const std::string& path) {
    return read_file(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

}  // namespace colony
