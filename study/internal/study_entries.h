// A study file's graphs and configurations, each entry read and checked,
// the configurations expanded into their grids; and the faults found, each
// by its JSON path.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/study_settings.h"

namespace colony {

// The faults of a study file, each with its JSON path.
class faults {
  public:
    void add(const std::string& path, const std::string& what) {
        said_.push_back(path + ": " + what);
    }
    bool any() const { return !said_.empty(); }
    void say(const std::string& file, std::FILE* diag) const {
        for (const std::string& s : said_) {
            std::fprintf(diag, "%s: %s\n", file.c_str(), s.c_str());
        }
    }

  private:
    std::vector<std::string> said_;
};

// A graph: a name, a file and how to read it.
struct graph_entry {
    std::string name;
    std::string file;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> inputs;  // its files, by JSON path
};

// A configuration: its name and its options.
struct config_entry {
    std::string name;
    std::vector<std::string> args;
};

// The folder of a file's path, with its slash ("" for the working directory).
std::string folder_of(const std::string& file);

// The study's graphs, their files found from `folder`, and its
// configurations, each point of their grids: those refused are faults.
std::vector<graph_entry> graphs_of(const ojson& doc, const std::string& folder, faults& f);
std::vector<config_entry> read_configs(const ojson& doc, faults& f);

}  // namespace colony
