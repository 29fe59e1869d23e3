// The files a run will write, checked against the graph file and each other
// before anything is read or written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "internal/outputs.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// A file as the checks compare it: by device and inode where it exists, by
// its normalised absolute name (links followed) where it does not.
struct file_identity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string text;

    bool operator==(const file_identity& other) const {
        return exists && other.exists ? device == other.device && inode == other.inode
                                      : text == other.text;
    }
};

file_identity identity_of(const std::string& name) {
    file_identity id;
    if (const std::optional<file_facts> facts = facts_of(name)) {
        id.exists = true;
        id.device = facts->device;
        id.inode = facts->inode;
    }
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(resolve_output(name).path, error);
    id.text = (error ? std::filesystem::path(name) : where).lexically_normal().string();
    return id;
}

// A file the run writes, and who asks for it.
struct planned_output {
    std::string name;
    std::string by;  // the option, or empty for one of the run's own files
};

std::string described(const planned_output& out) {
    return out.by.empty() ? "'" + out.name + "', one of the files the run writes itself"
                          : out.by + " '" + out.name + "'";
}

}  // namespace

std::optional<std::string> output_clash(const run_options& options) {
    std::vector<planned_output> outputs;
    if (options.trace_file) {
        outputs.push_back({*options.trace_file, "--trace"});
    }
    if (options.html_file) {
        outputs.push_back({*options.html_file, "--html"});
    }
    if (!options.trials) {  // trials write none of the run's own files
        outputs.push_back({result_file_name, ""});
        const std::string picture = "." + options.format;
        if (options.draw) {
            outputs.push_back({drawing_file_name, ""});
            outputs.push_back({drawing_file_name + picture, ""});
        }
        if (options.pheromone_picture) {
            outputs.push_back({pheromone_file_name, ""});
            outputs.push_back({pheromone_file_name + picture, ""});
        }
    }
    if (options.study_file && options.output_file) {
        outputs.push_back({*options.output_file, "--output"});
    }
    std::vector<file_identity> ids;
    for (const planned_output& out : outputs) {
        ids.push_back(identity_of(out.name));
    }
    // The files read: the graph, the coordinates it may come with, its
    // changes and the study.
    std::vector<std::pair<std::string, std::string>> inputs;
    if (options.graph_file != "-" && !options.study_file && !options.merge) {
        inputs.emplace_back("the graph file", options.graph_file);
    }
    if (options.input.coordinates) {
        inputs.emplace_back("the coordinate file", *options.input.coordinates);
    }
    if (options.changes_file) {
        inputs.emplace_back("the changes file", *options.changes_file);
    }
    if (options.study_file) {
        inputs.emplace_back("the study file", *options.study_file);
    }
    for (const auto& [what, name] : inputs) {
        const file_identity input = identity_of(name);
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            if (ids[k] == input) {
                return what + " '" + name + "' would be overwritten by " + described(outputs[k]);
            }
        }
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            if (ids[j] == ids[k] && !(outputs[j].by.empty() && outputs[k].by.empty())) {
                if (outputs[j].by.empty() || outputs[k].by.empty()) {
                    const planned_output& asked = outputs[j].by.empty() ? outputs[k] : outputs[j];
                    const planned_output& own = outputs[j].by.empty() ? outputs[j] : outputs[k];
                    return asked.by + " '" + asked.name + "' is " +
                           (asked.name == own.name ? "" : "'" + own.name + "', ") +
                           "one of the files the run writes itself";
                }
                return described(outputs[j]) + " and " + described(outputs[k]) +
                       " are the same file";
            }
        }
    }
    // "--trace mine.csv" with the graph's name forgotten after it: an existing
    // file named as a graph is not a trace or a page to overwrite.
    for (const planned_output& out : outputs) {
        const std::size_t dot = out.name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : out.name.substr(dot);
        const std::optional<file_facts> facts = facts_of(out.name);
        if (!out.by.empty() && facts && facts->kind == file_kind::regular &&
            (extension == ".csv" || format_for_file(out.name) != input_format::classic)) {
            return out.by + " '" + out.name + "' is an existing file named as a graph (" +
                   extension + "); it is not overwritten";
        }
    }
    return std::nullopt;
}

std::optional<std::string> overwritten_input(
    const std::string& output, const std::string& by,
    const std::vector<std::pair<std::string, std::string>>& inputs) {
    const file_identity written = identity_of(output);
    for (const auto& [what, name] : inputs) {
        if (identity_of(name) == written) {
            return what + " '" + name + "' would be overwritten by " + by + " '" + output + "'";
        }
    }
    return std::nullopt;
}

}  // namespace colony
