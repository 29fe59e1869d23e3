// A run's trace and page: the trace file, each trial's records kept until
// its turn, and the page's table and drawing.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replay/replay.h"

namespace colony {

namespace {

// How many trials the report draws a curve of.
constexpr int drawn_trials = 200;

// A trial's moments: its trace lines, and its frames (trial 1's with the
// pheromone, the others' curve alone).
class trial_recording : public trial_watcher {
  public:
    // The frames come by value and are moved in, so the recorder belongs to the recording alone;
    // an empty optional means this trial keeps no curve.
    trial_recording(int trial, bool tracing, std::optional<frame_recorder> frames,
                    const run_yardsticks& yardsticks)
        : trial_(trial), tracing_(tracing), frames_(std::move(frames)), yardsticks_(yardsticks) {}

    // Writes nothing out: the lines wait here until trial_done passes them to the trace, so the
    // records of different trials do not mix in the file.
    void see(const colony_moment& moment) override {
        if (tracing_) {
            // The trial is counted from 0 here and from 1 in the record, so trial 0 is traced as
            // 1. Since traced_nodes_ belongs to this recording, the nodes are left out only when
            // this same trial's last record gave them.
            lines_.push_back(trace_record(moment, trial_ + 1, yardsticks_, traced_nodes_));
        }
        if (frames_) {
            frames_->see(moment);
        }
    }

    std::vector<std::string>& lines() { return lines_; }
    std::optional<frame_recorder>& frames() { return frames_; }

  private:
    int trial_;
    bool tracing_;
    std::optional<frame_recorder> frames_;
    std::vector<std::string> lines_;
    std::vector<int> traced_nodes_;  // the best walk's, as the last record gave them
    // Spans over vectors the caller holds, which must outlive the recording.
    run_yardsticks yardsticks_;
};

}  // namespace

// When the trace cannot be opened the constructor returns before the frames and the moment
// callback are set, so ok() must be asked before a run is watched.
run_replay::run_replay(const replay_request& request, const network& net,
                       const run_parameters& params)
    : request_(request), net_(&net), params_(params) {
    const replay_request& options = request_;
    watching_ = options.trace_file.has_value() || options.html_file.has_value();
    // Classic: at most 200 records by default; the variants: one an iteration.
    watch_.every = options.trace_every.value_or(
        method_info(params.how).traced_by_ants ? default_trace_every(params.ants) : 1);
    if (options.trace_file) {
        if (!trace_.open_emptied(*options.trace_file)) {
            std::fprintf(stderr, "%s: cannot write: %s\n", options.trace_file->c_str(),
                         std::strerror(errno));
            ok_ = false;
            return;
        }
    }
    // With trials there is no recorder here: for_trial gives each trial its own.
    if (options.html_file && !options.trials) {
        run_.emplace(net, params.ants);
    }
    // The callback holds this object's address, which is one reason the class cannot be copied. It
    // reads yardsticks_ at each moment, so measure_along may still be called after construction.
    watch_.moment = [this](const colony_moment& moment) {
        if (trace_.is_open()) {
            trace_line(trace_record(moment, std::nullopt, yardsticks_, traced_nodes_));
        }
        if (run_) {
            run_->see(moment);
        }
    };
}

run_replay::~run_replay() = default;

void run_replay::trace_line(const std::string& line) {
    // After the first failed write the later lines are dropped, so the failure is said once and
    // finish still sees it.
    if (trace_failed_) {
        return;
    }
    // A record and its newline in one write: a run stopped by a signal
    // leaves whole records, each on its line.
    if (!trace_.write_line(line + "\n")) {
        std::fprintf(stderr, "%s: cannot write: %s\n", request_.trace_file->c_str(),
                     std::strerror(trace_.error()));
        trace_failed_ = true;
    }
}

// Trials count from 0: 0 to 199 get a recorder when a page is asked, and trial 200 onwards only
// its trace lines, if those are wanted. The yardsticks are copied as they stand now, so
// measure_along has to come before this call.
std::shared_ptr<trial_watcher> run_replay::for_trial(int trial) const {
    std::optional<frame_recorder> frames;
    if (request_.html_file && trial < drawn_trials) {
        // At most 100 frames, with edge levels for trial 0 alone, since that is the run the page
        // plays; the others give only their curve.
        frames.emplace(*net_, params_.ants, 100, trial == 0);
        frames->measure_along(yardsticks_);
    }
    return std::make_shared<trial_recording>(trial, trace_.is_open(), std::move(frames),
                                             yardsticks_);
}

// Must be called in trial order: the lines are appended to the trace as they come, and the first
// recording kept becomes the run the page plays.
void run_replay::trial_done(int trial, const trial_result& result) {
    // The cast is unchecked, so the watcher must be one for_trial made. A result without a watcher
    // stays null and is not counted.
    auto* recording = static_cast<trial_recording*>(result.watcher.get());
    if (recording == nullptr) {
        return;
    }
    ++trials_seen_;
    for (const std::string& line : recording->lines()) {
        trace_line(line);
    }
    // The recording may be held until the page is written, so its lines are dropped as soon as
    // they are traced.
    recording->lines() = {};
    if (recording->frames() && trial < drawn_trials) {
        // Sharing ownership keeps the recorder alive after the result is gone; finish takes plain
        // pointers into it.
        trials_.push_back(result.watcher);
    }
}

// Closes the trace first, then builds the page. A trace failure makes the result false but does
// not stop the page from being written.
bool run_replay::finish(const std::vector<std::pair<std::string, std::string>>& rows,
                        const exact_path* exact, std::optional<double> first_optimum) {
    bool written = !trace_failed_ && ok_;
    // close() is called before trace_failed_ is tested, so the file is closed even after a failed
    // write, while a failure already told is not told again.
    if (trace_.is_open() && !trace_.close() && !trace_failed_) {
        std::fprintf(stderr, "%s: cannot write: %s\n", request_.trace_file->c_str(),
                     std::strerror(trace_.error()));
        written = false;
    }
    if (!request_.html_file) {
        return written;
    }
    report_content content;
    content.net = net_;
    content.title = request_.graph_file;
    content.ants = params_.ants;
    content.parameters = rows;
    content.exact = exact;
    content.changes = params_.changes;
    content.epoch_optima = params_.epoch_optima;
    content.first_exact = first_exact_;
    content.epoch_exact = epoch_exact_;
    content.colony_nodes = colony_nodes_;
    // With changes the caller's optimum from before them is used; without changes the exact path's
    // own; without an exact path, none.
    content.first_optimum = exact != nullptr && !params_.changes.empty()
                                ? first_optimum
                                : (exact != nullptr ? exact->optimum() : std::nullopt);
    std::vector<const frame_recorder*> curves;
    for (const std::shared_ptr<trial_watcher>& w : trials_) {
        // Points into recordings that trials_ owns, which outlive the content built here.
        curves.push_back(&*static_cast<trial_recording*>(w.get())->frames());
    }
    if (request_.trials) {
        if (curves.empty()) {  // stopped before the first trial was done
            std::fprintf(stderr, "%s: not written: no trial was completed\n",
                         request_.html_file->c_str());
            return false;
        }
        content.run = curves.front();
        content.trials = curves;
        // After 250 trials, for example, 200 curves are drawn and the table gains the row "the
        // first 200 trials of 250".
        if (trials_seen_ > drawn_trials) {
            content.parameters.emplace_back("chart", "the first " + std::to_string(drawn_trials) +
                                                         " trials of " +
                                                         std::to_string(trials_seen_));
        }
    } else {
        // The constructor made this recorder, as a page was asked without trials.
        content.run = &*run_;
    }
    const std::vector<drawn_edge>& edges = content.run->edges();
    std::optional<laid_out_graph> layout;
    std::string no_graph;
    // Asks drawn_count and not the size of edges, because the recorder leaves edges empty beyond
    // the limit. A graph of exactly 2000 edges is still laid out; one of 2001 gets the sentence
    // instead, and no layout is tried.
    if (content.run->drawn_count() > content.draw_limit) {
        no_graph = "The graph is not drawn: it has " + std::to_string(content.run->drawn_count()) +
                   " edges, more than the " + std::to_string(content.draw_limit) +
                   " a page shows legibly.";
    } else {
        std::string why;
        // A failed layout costs only the drawing: the page is still written, with the reason in
        // the graph's place.
        layout = lay_out(*net_, edges, request_.render_seconds, why);
        if (!layout) {
            no_graph = "The graph is not drawn: " + why + ".";
            std::fprintf(stderr, "%s: the graph is not drawn: %s\n", request_.html_file->c_str(),
                         why.c_str());
        }
    }
    // The write stands before "&& written" so that an earlier trace failure cannot skip it.
    return write_html_report(request_.html_file->c_str(), content, layout, no_graph) && written;
}

std::vector<std::pair<std::string, std::string>> parameter_rows(const replay_request& options,
                                                                const network& net,
                                                                const run_parameters& params) {
    const auto number = number_text;
    std::vector<std::pair<std::string, std::string>> rows = {
        {"graph", options.graph_file},
        {"nodes", std::to_string(net.num())},
        {"edges", std::to_string(net.edge_count())},
        {"method", method_name(params.how)},
        {"walks", std::to_string(params.ants)},
        {"rate", number(params.rate)},
        {options.trials ? "first seed" : "seed", std::to_string(params.seed)}};
    if (options.trials) {
        rows.emplace_back("trials", std::to_string(*options.trials));
    }
    // The method's settings, those of one label on one row.
    for (const setting_row* setting : settings_of(params.how)) {
        // No value leaves the setting out of the table, whereas a null value inside the variant
        // shows the setting's unset_text.
        const std::optional<setting_value> value = setting->value(params);
        if (setting->label == nullptr || !value) {
            continue;
        }
        const std::string shown = std::visit(
            [&](const auto& v) -> std::string {
                using type = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<type, std::nullptr_t>) {
                    return setting->unset_text;
                } else if constexpr (std::is_same_v<type, bool>) {
                    return v ? "yes" : "no";
                } else if constexpr (std::is_same_v<type, int>) {
                    return std::to_string(v);
                } else if constexpr (std::is_same_v<type, double>) {
                    return (setting->set_text != nullptr ? setting->set_text : "") + number(v);
                } else {
                    return v;
                }
            },
            *value);
        // Only the last row is compared, so settings sharing a label must follow one another in
        // settings_of. Two of them with the values 0.5 and 2 give one row reading "0.5, 2".
        if (!rows.empty() && rows.back().first == setting->label) {
            rows.back().second += ", " + shown;
        } else {
            rows.emplace_back(setting->label, shown);
        }
    }
    // The request must name the changes file whenever the parameters hold changes, as it is
    // dereferenced here. Three changes with the trails kept end the row with "3 epochs, trails
    // kept".
    if (!params.changes.empty()) {
        rows.emplace_back(
            "changes",
            *options.changes_file + ", " + std::to_string(params.changes.size()) +
                (params.changes.size() == 1 ? " epoch" : " epochs") +
                (params.restart_on_change ? ", trails started again at each" : ", trails kept"));
    }
    return rows;
}

// Nodes A and B with cost 12.5 give "A → B, length 12.5"; the cost is shown to ten significant
// digits.
std::string path_row(const network& net, const std::vector<int>& nodes, double cost) {
    std::string text;
    for (const int v : nodes) {
        text += (text.empty() ? "" : " \u2192 ") + node_label(&net, v);
    }
    char figure[48];
    std::snprintf(figure, sizeof figure, ", length %.10g", cost);
    return text + figure;
}

bool run_replay::finish_run(const network& net, const run_result& result, const exact_path* exact,
                            std::optional<double> first_optimum, std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> rows = parameter_rows(request_, net, params_);
    const colony_path& path = result.path;
    const best_walk& walk = result.outcome.walk;
    // Set before finish is called, which copies the nodes into the page's content; left empty when
    // no path was found.
    if (path.found) {
        colony_nodes_ = path.nodes;
    }
    rows.emplace_back("lost", std::to_string(result.outcome.lost));
    // The colony's path carries no length that is used here: it is measured again on the network
    // given.
    rows.emplace_back("colony's path", path.found
                                           ? path_row(net, path.nodes, path_length(net, path.nodes))
                                           : "none");
    if (walk.found) {
        rows.emplace_back("best walk of an ant", path_row(net, walk.nodes, walk.length) +
                                                     ", after " + std::to_string(walk.after) +
                                                     " walks");
    }
    if (exact != nullptr) {
        rows.emplace_back("exact shortest path",
                          exact->found ? path_row(net, exact->nodes, exact->cost) : exact->reason);
    }
    char figure[32];
    const double seconds = result.seconds;
    // Under a second the time is shown in milliseconds: 0.0421 becomes "42.1 ms", and 2.5 stays
    // "2.5 s".
    std::snprintf(figure, sizeof figure, seconds < 1.0 ? "%.3g ms" : "%.3g s",
                  seconds < 1.0 ? seconds * 1000.0 : seconds);
    rows.emplace_back("colony's run", figure);
    if (!finish(rows, exact, first_optimum)) {
        return false;
    }
    // Reached only when both the trace and the page went well, so a failure of either names no
    // file. The list holds pointers, which spares copying the names.
    for (const std::optional<std::string>* file : {&request_.trace_file, &request_.html_file}) {
        if (*file) {
            files.push_back(**file);
        }
    }
    return true;
}

// Leaves colony_nodes_ empty, as trials have no single answer to draw.
bool run_replay::finish_trials(const network& net, const trials_summary& totals,
                               const exact_path* exact, std::optional<double> first_optimum) {
    std::vector<std::pair<std::string, std::string>> rows = parameter_rows(request_, net, params_);
    rows.emplace_back("found", std::to_string(totals.found()) + " of " +
                                   std::to_string(totals.trials()) + " trials");
    if (exact != nullptr) {
        rows.emplace_back("exact shortest path",
                          exact->found ? path_row(net, exact->nodes, exact->cost) : exact->reason);
    }
    return finish(rows, exact, first_optimum);
}

}  // namespace colony
