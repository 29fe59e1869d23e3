// --study FILE: the jobs run on the local cores (resuming an output file
// under its lock), listed by --plan, or one run alone by --job N.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "internal/side_by_side.h"
#include "internal/study_file.h"
#include "internal/trial_line.h"
#include "study/study.h"
#include "sys/sys.h"

namespace colony {

namespace {

// A word as a POSIX shell reads it back: quoted where it needs to be.
std::string shell_word(const std::string& word) {
    bool plain = !word.empty();
    for (const char c : word) {
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                          std::strchr("-_./=:,+@%", c) != nullptr);
    }
    if (plain) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A line on standard output, flushed at once: false when it could not be written.
bool line_to_stdout(const std::string& line) {
    return std::fputs(line.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

// A job's trials as the study's lines: each one line given to `write`,
// unless the output already holds it.
class study_lines final : public trial_sink {
  public:
    study_lines(line_labels labels, const std::function<bool(const std::string&)>& write,
                bool progress, std::function<bool(unsigned)> written)
        : labels_(std::move(labels)),
          write_(write),
          progress_(progress),
          written_(std::move(written)) {}
    bool metered() const override { return progress_; }
    void take(const finished_trial& trial) override {
        if (!written_ || !written_(trial.run->seed)) {
            write_(trial_line_text(labels_, trial));  // a failure is the study's to say
        }
    }
    void close(const trials_summary&, bool) override {}  // the merge makes the summary
    void interrupted(long long, int) override {}         // the study says what it holds

  private:
    line_labels labels_;
    const std::function<bool(const std::string&)>& write_;
    bool progress_;
    std::function<bool(unsigned)> written_;
};

// Runs one job, or `trials` trials from its first (the jobs after it of the
// same graph and configuration, whose seeds follow on): the program's own
// run of its options on `threads` threads (0: one per core), each trial a
// line given to `write`.
int run_job(const study_job& job, const std::function<bool(const std::string&)>& write,
            bool progress, int threads, std::function<bool(unsigned)> written = nullptr,
            int trials = 0) {
    std::vector<std::string> args = job.args;
    if (trials > 0) {
        args.front() = "--trials=" + std::to_string(trials);
    }
    run_options options;
    // The study was checked when it was read: what a job's options would
    // warn about was said then, or is the same for every job.
    if (const std::optional<std::string> refused = refused_options(args, &options)) {
        std::fprintf(stderr, "colony: job %d: %s\n", job.number, refused->c_str());
        return 2;
    }
    options.jobs = threads;
    options.ant_threads = 1;  // the jobs and their trials fill the cores
    study_lines lines({job.graph, job.config, job.number, job.block, job_options(job)}, write,
                      progress, std::move(written));
    return run_program(options, false, &lines);
}

// The trials an output file already holds, by graph, configuration and seed;
// a last line cut short (a run interrupted as it wrote) is taken away. Only
// a regular file is read back: a device or a pipe holds no trials to resume
// (and a FIFO would wait for a writer for ever).
std::set<trial_key> done_trials(const std::string& file, bool& ok,
                                std::map<trial_key, std::string>& options) {
    std::set<trial_key> done;
    ok = true;
    if (!is_regular_file(file)) {
        return done;
    }
    const std::optional<std::string> read = whole_file_text(file.c_str());
    if (!read) {
        return done;  // a new file
    }
    const std::string& text = *read;
    const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    if (whole < text.size() && !cut_file(file, whole)) {
        ok = false;
        return done;
    }
    for (std::size_t at = 0; at < whole;) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (std::optional<trial_key> key = key_of_line(line)) {
            options.emplace(*key, options_of_line(line));
            done.insert(std::move(*key));
        }
        at = end + 1;
    }
    return done;
}

}  // namespace

namespace {

// --job N: one job alone, its lines on standard output.
int run_one_job(const study_job& job, int threads) {
    int written = 0;
    const auto write = [&written](const std::string& line) {
        const bool whole = line_to_stdout(line);
        written += whole ? 1 : 0;
        return whole;
    };
    const int status = run_job(job, write, true, threads);
    if (status == 130) {
        std::fprintf(stderr, "colony: interrupted: job %d wrote %d of its %d trials\n", job.number,
                     written, job.trials);
    }
    return status;
}

// What differs between the options a trial ran with and the study's now:
// the first word of each that the other lacks.
std::string options_difference(const std::string& was, const std::string& now) {
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> all;
        for (std::string w; in >> w;) {
            all.push_back(w);
        }
        return all;
    };
    const std::vector<std::string> a = words(was);
    const std::vector<std::string> b = words(now);
    const auto first_missing = [](const std::vector<std::string>& from,
                                  const std::vector<std::string>& in) {
        for (const std::string& w : from) {
            if (std::find(in.begin(), in.end(), w) == in.end()) {
                return w;
            }
        }
        return std::string();
    };
    const std::string old_word = first_missing(a, b);
    const std::string new_word = first_missing(b, a);
    if (!old_word.empty() && !new_word.empty()) {
        return old_word + " where the study gives " + new_word;
    }
    return !new_word.empty() ? "without " + new_word + ", which the study gives now"
                             : "with " + old_word + ", which the study no longer gives";
}

// Whether the output holds a trial of the study with other options than the
// study gives it now (other walks, another setting): said, for it is not
// this study's trial and is not taken as done.
bool other_options_held(const std::string& name, const study& s,
                        const std::map<trial_key, std::string>& options) {
    for (const study_job& job : s.jobs) {
        const std::string now = job_options(job);
        for (int i = 0; i < job.trials; ++i) {
            const auto held = options.find({job.graph, job.config, trial_seed(job.first_seed, i)});
            if (held != options.end() && !held->second.empty() && held->second != now) {
                std::fprintf(stderr,
                             "colony: --output: '%s' holds trials of %s, %s run with other "
                             "options than the study gives now (%s): give another --output, or "
                             "take their lines out of it\n",
                             name.c_str(), job.graph.c_str(), job.config.c_str(),
                             options_difference(held->second, now).c_str());
                return true;
            }
        }
    }
    return false;
}

// Opens --output, locked, and reads back the trials it holds into `done`:
// 0, or the exit status with what went wrong said.
int open_output(const std::string& name, const study& s, bool wait, appending_file& output,
                std::set<trial_key>& done) {
    if (const std::optional<std::string> clash = overwritten_input(name, "--output", s.inputs)) {
        std::fprintf(stderr, "colony: %s\nTry 'colony --help'.\n", clash->c_str());
        return 2;
    }
    if (!output.open(name)) {
        std::fprintf(stderr, "colony: --output: cannot write '%s': %s\n", name.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // One study writes a file at a time: the lines it holds are read
    // back under the lock, so that no trial runs twice.
    const appending_file::lock_state locked = output.lock(wait);
    if (locked != appending_file::lock_state::locked) {
        const long holder = output.holder();
        if (locked == appending_file::lock_state::held) {
            std::fprintf(stderr,
                         "colony: --output: another study writes to '%s'%s; give --wait to "
                         "wait for it\n",
                         name.c_str(),
                         holder > 0 ? (" (process " + std::to_string(holder) + ")").c_str() : "");
        } else {
            std::fprintf(stderr, "colony: --output: cannot lock '%s': %s\n", name.c_str(),
                         std::strerror(errno));
        }
        return 1;
    }
    bool ok = true;
    std::map<trial_key, std::string> options;
    done = done_trials(name, ok, options);
    if (!ok) {
        std::fprintf(stderr, "colony: --output: cannot write '%s': %s\n", name.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return other_options_held(name, s, options) ? 1 : 0;
}

// Runs the jobs whose trials `done` does not hold, in order, with a meter
// of the study's `total` trials: the first status that is not 0, or 0. It
// stops at once when a line cannot be written (`write_failed`).
int run_jobs(const std::vector<study_job>& jobs, const std::set<trial_key>& done,
             const std::function<bool(const std::string&)>& write, const bool& write_failed,
             int threads, long long total) {
    progress_meter progress = progress_meter::on_standard_error("trials", true, true);
    long long finished = 0;
    int status = 0;
    std::set<std::string> graphs_read;
    for (std::size_t k = 0; k < jobs.size() && status == 0;) {
        const auto complete = [&](const study_job& job) {
            return trials_held(job, done) == job.trials;
        };
        if (complete(jobs[k])) {
            finished += jobs[k].trials;
            ++k;
            continue;
        }
        // The jobs still to run of one graph and configuration run as one,
        // so that no core waits at the end of each block: their seeds follow
        // on, and each trial's line is the one its own job gives.
        std::size_t end = k + 1;
        int trials = jobs[k].trials;
        while (end < jobs.size() && jobs[end].graph == jobs[k].graph &&
               jobs[end].config == jobs[k].config && !complete(jobs[end])) {
            trials += jobs[end].trials;
            ++end;
        }
        // A graph's warnings are said once, at its first run; a later run's
        // words are said only when it fails.
        held_stderr held(!graphs_read.insert(jobs[k].graph).second);
        const study_job& job = jobs[k];
        const std::string now_running = job.graph + " / " + job.config;
        progress.update(finished, total, progress_meter::clock::now(), now_running);
        // A job cut short runs again; the lines it wrote are not written twice.
        status = run_job(
            job, write, false, threads,
            [&](unsigned seed) {
                return done.count({job.graph, job.config, seed}) > 0;
            },
            trials);
        held.release(status != 0);
        if (write_failed) {
            break;  // said below
        }
        finished += trials;
        progress.update(finished, total, progress_meter::clock::now(), now_running);
        k = end;
    }
    progress.finish();
    return status;
}

}  // namespace

int run_study(const run_options& options) {
    // A job alone reads its own graph when it runs: the plan's engine may
    // hold no other.
    const std::optional<study> s = read_study(*options.study_file, stderr, !options.job);
    if (!s) {
        return 1;
    }
    const std::string threads = options.jobs > 0 ? " --jobs " + std::to_string(options.jobs) : "";
    if (options.plan) {
        for (const study_job& job : s->jobs) {
            std::printf("colony --study %s --job %d%s\n", shell_word(*options.study_file).c_str(),
                        job.number, threads.c_str());
        }
        return 0;
    }
    if (options.job) {
        if (*options.job < 1 || *options.job > static_cast<int>(s->jobs.size())) {
            std::fprintf(stderr, "colony: --job: the study has jobs 1 .. %zu\n", s->jobs.size());
            return 2;
        }
        end_with_study_parent();
        return run_one_job(s->jobs[static_cast<std::size_t>(*options.job - 1)], options.jobs);
    }
    std::set<trial_key> done;
    appending_file output;
    bool write_failed = false;
    long long lines_written = 0;
    // Each line in one write, appended to --output or on standard output.
    const std::function<bool(const std::string&)> write = [&](const std::string& line) {
        const bool written = output.is_open() ? output.write_line(line) : line_to_stdout(line);
        write_failed = write_failed || !written;
        lines_written += written ? 1 : 0;
        return written;
    };
    if (options.output_file) {
        if (const int refused = open_output(*options.output_file, *s, options.wait, output, done)) {
            return refused;
        }
    }
    long long total = 0;
    long long held_before = 0;  // the study's trials the output held already
    for (const study_job& job : s->jobs) {
        total += job.trials;
        held_before += trials_held(job, done);
    }
    if (options.output_file && held_before == total) {
        std::fprintf(stderr, "colony: the study is complete: '%s' holds all of its %lld trials\n",
                     options.output_file->c_str(), total);
        return output.close() ? 0 : 1;
    }
    const std::string executable = own_executable();
    const int status = executable.empty()
                           ? run_jobs(s->jobs, done, write, write_failed, options.jobs, total)
                           : run_jobs_side_by_side(executable, *options.study_file, *s, done, write,
                                                   write_failed, options.jobs, total);
    if (status == 130 || status == killed_job_status) {
        const long long written = held_before + lines_written;
        const char* why = status == 130 ? "interrupted" : "stopped";
        if (options.output_file) {
            std::fprintf(stderr,
                         "colony: %s: '%s' holds %lld of the study's %lld trials; the "
                         "same command runs the rest\n",
                         why, options.output_file->c_str(), written, total);
        } else {
            std::fprintf(stderr,
                         "colony: %s: %lld of the study's %lld trials were written; "
                         "with --output FILE a study resumes where it stopped\n",
                         why, written, total);
        }
    }
    if (options.output_file && (!output.close() || write_failed)) {
        std::fprintf(stderr, "colony: --output: cannot write '%s'\n", options.output_file->c_str());
        return status == 0 ? 1 : status;
    }
    return write_failed && status == 0 ? 1 : status;
}

}  // namespace colony
