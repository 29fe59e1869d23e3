// The memory the system can give, how the C library hands it out, and the
// pages a large array asks for (memory.cpp). Part of sys.h, which includes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace colony {

// The memory the system can give, MemAvailable in bytes; the physical memory
// when that is unknown, 0 when both are.
std::uint64_t available_memory();

// The same, within the process's address-space limit (ulimit -v) where it has one.
std::uint64_t memory_within_limits();

// Asks the C library to take large blocks from its heap rather than map each
// one apart: a run's phases (the file, the edges, the graph, the exact path's
// graph) then reuse the pages the one before touched instead of faulting in
// new ones, which took a quarter of reading a large graph. Once, at the start.
void reuse_freed_memory();

// `bytes` of zeros that the system gives a page at a time as they are first
// written (an anonymous mapping), so that a large work area of which a run
// touches a little costs what it touches. Throws std::bad_alloc.
class zeroed_pages {
  public:
    zeroed_pages() = default;
    explicit zeroed_pages(std::size_t bytes);
    ~zeroed_pages();
    zeroed_pages(zeroed_pages&& other) noexcept;
    zeroed_pages& operator=(zeroed_pages&& other) noexcept;
    zeroed_pages(const zeroed_pages&) = delete;
    zeroed_pages& operator=(const zeroed_pages&) = delete;
    void* data() const { return start_; }

  private:
    void* start_ = nullptr;
    std::size_t bytes_ = 0;
};

// An array of `count` values of T, all zero, on zeroed_pages (T a number).
template <class T>
class zeroed_array {
  public:
    zeroed_array() = default;
    explicit zeroed_array(std::size_t count)
        : pages_(count * sizeof(T)), data_(static_cast<T*>(pages_.data())) {}
    T* data() const { return data_; }
    T& operator[](std::size_t k) const { return data_[k]; }

  private:
    zeroed_pages pages_;
    T* data_ = nullptr;
};

}  // namespace colony
