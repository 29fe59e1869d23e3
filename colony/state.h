// The state one colony owns: the generator (random.cpp) and run_state, the
// pheromone and marks of every ant edge (run_state.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "network/network.h"

namespace colony {

// The random generator: random.cpp. Exactly the C library's rand() sequence
// after srand(seed), for every seed (glibc's additive feedback generator,
// TYPE_3, degree 31), with a state of its own.
class random_source {
  public:
    explicit random_source(unsigned seed = 1) { this->seed(seed); }
    void seed(unsigned seed);
    // The next value, 0 .. 2147483647, as rand() gives it.
    int operator()() {
        const std::uint32_t value = state_[front_] += state_[rear_];
        front_ = front_ == 30 ? 0 : front_ + 1;
        rear_ = rear_ == 30 ? 0 : rear_ + 1;
        return static_cast<int>(value >> 1);
    }

  private:
    std::uint32_t state_[31] = {};
    int front_ = 3;
    int rear_ = 0;
};

// One colony's state on a network: pheromone 1.0 on every pair until a
// successful walk updates it, the marks of the updated pairs, and the
// generator. The network must outlive it.
class run_state {
  public:
    // Throws std::bad_alloc when memory runs out.
    run_state(const network& net, unsigned seed);

    // Back to the state of a new run with this seed.
    void reset(unsigned seed);
    // Every pair's pheromone back to 1.0 and unmarked, as a new run has them.
    void reset_trails();

    const network& net() const { return *net_; }
    // A fresh copy of the network the state was made on, which the state
    // runs on from now on and a run changes as it goes (it shares the
    // network's arrays until it changes them, or takes an epoch's network,
    // sharing that one's); reset() goes back to the network itself. Throws
    // std::bad_alloc.
    network& begin_changes();
    // That copy, or null before begin_changes().
    network* changing() { return own_ ? &*own_ : nullptr; }
    random_source& random() { return random_; }

    // The pheromone and the mark of each ant edge, by its slot.
    double* levels() { return level_.data(); }
    const double* levels() const { return level_.data(); }
    void mark_edge(int slot) { updated_[static_cast<std::size_t>(slot)] = 1; }
    bool edge_marked(int slot) const { return updated_[static_cast<std::size_t>(slot)] != 0; }

    // The pair v -> 0 where it is no ant edge: only the choice's boundary draws
    // (which move to node 0) step along it.
    double to_start_level(int v) const;
    bool to_start_marked(int v) const;
    // Makes room for those pairs (O(V), on the first boundary step). Throws std::bad_alloc.
    double& to_start_level_ref(int v);
    void mark_to_start(int v);

    // Any pair's pheromone (1.0 where no walk updated it) and mark.
    double pheromone(int from, int to) const;
    bool reinforced(int from, int to) const;

  private:
    const network* source_;
    const network* net_;
    std::optional<network> own_;
    std::vector<double> level_;
    std::vector<char> updated_;
    std::vector<double> to_start_level_;  // empty until a boundary step needs it
    std::vector<char> to_start_updated_;
    random_source random_;
};

}  // namespace colony
