// Helpers shared by the tests: owning handles, graphs from edges or text,
// captured output, scratch directories.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphe/graphe.h"

namespace colony::testing {

// Owns a record made by the program's own create function and releases it
// with the matching destroy function, so that a failing ASSERT leaks nothing.
// It converts to the pointer type the program's functions take.
template <class T, void (*Destroy)(T*)>
class owned {
  public:
    owned() = default;
    explicit owned(T* p) : p_(p) {}
    owned(owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    owned& operator=(owned&& o) noexcept {
        reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    owned(const owned&) = delete;
    owned& operator=(const owned&) = delete;
    ~owned() { reset(); }

    operator T*() const { return p_; }  // NOLINT: used where a graph or frmi is taken
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    void reset(T* p = nullptr) {
        if (p_ != nullptr) {
            Destroy(p_);
        }
        p_ = p;
    }

  private:
    T* p_ = nullptr;
};

inline void release_matrix(matrix* m) {
    matrix_destroy(m);
}

using graph_handle = owned<_graph, destroy_graph>;
using ant_handle = owned<_fourmi, destroy_fourmi>;
using matrix_handle = owned<matrix, release_matrix>;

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

}  // namespace colony::testing
