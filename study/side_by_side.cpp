// A study's jobs side by side: how many at once, each a child running the
// program's own --job N, and their lines and words taken in as they end.
#include "internal/side_by_side.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "study/study.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The jobs' children at once, and each one's threads (0: one per core):
// with --jobs J, J threads each and as many children as the cores hold J;
// otherwise as many children as the cores (no more than the jobs), each on
// every core as a job alone is, so that the last jobs to run take the cores
// the others leave. No more at once than half the memory holds, each taken
// to need six times its largest input (a graph's memory is some five times
// its file's size).
std::pair<int, int> side_by_side(std::size_t jobs, int jobs_option, const study& s) {
    const int cores = core_count();
    int at_once = jobs_option > 0 ? std::max(1, cores / jobs_option) : cores;
    at_once = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(at_once), std::max<std::size_t>(jobs, 1)));
    std::uint64_t largest = 0;
    for (const auto& input : s.inputs) {
        if (const std::optional<file_facts> facts = facts_of(input.second)) {
            largest = std::max(largest, facts->size);
        }
    }
    const std::uint64_t memory = available_memory();
    if (largest > 0 && memory > 0) {
        const std::uint64_t fit = memory / 2 / (6 * largest);
        at_once = static_cast<int>(
            std::clamp<std::uint64_t>(fit, 1, static_cast<std::uint64_t>(at_once)));
    }
    return {at_once, jobs_option};
}

// The jobs' children: started up to the number at once, each with its
// output and its words in temporary files, taken in as they end.
class job_children {
  public:
    job_children(const std::string& executable, const std::string& study_file,
                 const std::set<trial_key>& done,
                 const std::function<bool(const std::string&)>& write, int threads)
        : executable_(executable),
          study_file_(study_file),
          done_(done),
          write_(write),
          threads_(threads) {}

    std::size_t running() const { return group_.running(); }

    // Starts the job's child: false, said, when it cannot be.
    bool start(const study_job& job) {
        child c{&job, graphs_started_.insert(job.graph).second, std::make_unique<unnamed_file>(),
                std::make_unique<unnamed_file>()};
        std::vector<std::string> argv{executable_, "--study", study_file_, "--job",
                                      std::to_string(job.number)};
        if (threads_ > 0) {
            argv.insert(argv.end(), {"--jobs", std::to_string(threads_)});
        }
        const long id = c.out->made() && c.err->made() ? group_.start(argv, *c.out, *c.err) : -1;
        if (id < 0) {
            std::fprintf(stderr, "colony: job %d could not be started: %s\n", job.number,
                         std::strerror(errno));
            return false;
        }
        children_.emplace(id, std::move(c));
        return true;
    }

    // Waits for a child to end and takes in its lines (adding them to
    // `finished`) and its words: its exit status, or none when none runs.
    std::optional<int> take_next(long long& finished) {
        const std::optional<child_group::ended> ended = group_.wait_any();
        if (!ended) {
            return std::nullopt;
        }
        const auto found = children_.find(ended->id);
        take_lines(found->second, finished);
        const bool interrupted = interruption::noted() != 0 && ended->status == 130;
        const study_job& job = *found->second.job;
        if (!interrupted && (found->second.says_warnings || ended->status != 0)) {
            const std::string said = found->second.err->text();
            std::fputs(said.c_str(), stderr);
            if (said.empty() && ended->signal == 0 && ended->status != 0) {
                // Its words were lost too (a file-size limit, a full disk).
                std::fprintf(stderr,
                             "colony: job %d (%s / %s) failed (exit status %d) and said "
                             "nothing\n",
                             job.number, job.graph.c_str(), job.config.c_str(), ended->status);
            }
        }
        children_.erase(found);
        // A job ended by a signal the study did not send: the kernel's OOM
        // killer, a time limit, someone's kill.
        if (ended->signal != 0 && !group_.stopping() && interruption::noted() == 0) {
            std::fprintf(stderr,
                         "colony: job %d (%s / %s) was ended by signal %d, %s (the kernel sends "
                         "SIGKILL when memory runs out)\n",
                         job.number, job.graph.c_str(), job.config.c_str(), ended->signal,
                         signal_description(ended->signal).c_str());
            return killed_job_status;
        }
        return ended->status;
    }

    void stop_all() { group_.stop_all(); }

  private:
    struct child {
        const study_job* job;
        bool says_warnings;  // the first of its graph
        std::unique_ptr<unnamed_file> out;
        std::unique_ptr<unnamed_file> err;
    };

    // The child's whole lines, those the output held before left out; a
    // last line cut short (a child stopped as it wrote) is not taken.
    void take_lines(const child& c, long long& finished) {
        const std::string lines = c.out->text();
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at);
            if (end == std::string::npos) {
                return;
            }
            const std::string line = lines.substr(at, end + 1 - at);
            at = end + 1;
            const std::optional<trial_key> key = key_of_line(line.substr(0, line.size() - 1));
            if (key && done_.count(*key) > 0) {
                continue;  // written before
            }
            if (!write_(line)) {
                return;
            }
            ++finished;
        }
    }

    const std::string& executable_;
    const std::string& study_file_;
    const std::set<trial_key>& done_;
    const std::function<bool(const std::string&)>& write_;
    int threads_;
    std::set<std::string> graphs_started_;
    std::map<long, child> children_;
    child_group group_;  // last: its children are stopped before their files go
};

}  // namespace

int run_jobs_side_by_side(const std::string& executable, const std::string& study_file,
                          const study& s, const std::set<trial_key>& done,
                          const std::function<bool(const std::string&)>& write,
                          const bool& write_failed, int jobs_option, long long total) {
    std::vector<const study_job*> pending;
    long long finished = 0;
    for (const study_job& job : s.jobs) {
        if (trials_held(job, done) == job.trials) {
            finished += job.trials;
        } else {
            pending.push_back(&job);
        }
    }
    const auto [at_once, threads] = side_by_side(pending.size(), jobs_option, s);
    progress_meter progress = progress_meter::on_standard_error("trials", true, true);
    const interruption guard({ctrl_c_signal, terminate_signal, hangup_signal}, false);
    job_children children(executable, study_file, done, write, threads);
    int status = 0;
    bool stopping = false;
    std::size_t next = 0;
    const study_job* latest = nullptr;  // the last job started, which the meter names
    for (;;) {
        stopping = stopping || interruption::noted() != 0 || write_failed;
        while (!stopping && next < pending.size() &&
               children.running() < static_cast<std::size_t>(at_once)) {
            latest = pending[next];
            if (!children.start(*pending[next++])) {
                status = 1;
                stopping = true;
            }
        }
        const std::optional<int> ended = children.take_next(finished);
        if (!ended) {
            break;
        }
        if (write_failed) {
            children.stop_all();  // said by the caller
            stopping = true;
        } else if (*ended != 0 && interruption::noted() == 0 && status == 0) {
            status = *ended;
            stopping = true;
        }
        progress.update(finished, total, progress_meter::clock::now(),
                        latest != nullptr ? latest->graph + " / " + latest->config : "");
    }
    progress.finish();
    return interruption::noted() != 0 ? 130 : status;
}

}  // namespace colony
