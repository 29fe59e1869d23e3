// Helpers shared by the tests: graphs from edges or text, captured output,
// scratch directories.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphe/graphe.h"

namespace colony::fixture {

using colony::ant_handle;
using colony::graph_handle;
using colony::matrix_handle;

struct edge_spec {
    int from;
    int to;
    double length;
};

// A graph of num nodes with the food at `food` and the given edges, added in order.
graph_handle make_graph(int num, int food, const std::vector<edge_spec>& edges);

// Reads `text` as a graph file; `diag` receives what the reader says.
graph_handle graph_from_text(const std::string& text, std::string* diag = nullptr);

// What `fn` prints on standard output.
std::string capture_stdout(const std::function<void()>& fn);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

// A directory under the system's temporary directory, removed with its content.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace colony::fixture
