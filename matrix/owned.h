// The owning handle of the records made by a create function and released by
// a destroy function: it releases the record when it goes out of scope.
#pragma once

#include <utility>

namespace colony {

// Owns a record and releases it with Destroy; converts to the pointer type
// the record's functions take.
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

    operator T*() const { return p_; }  // NOLINT: used where a graph or an ant is taken
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T* release() { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) {
        if (p_ != nullptr) {
            Destroy(p_);
        }
        p_ = p;
    }

  private:
    T* p_ = nullptr;
};

}  // namespace colony
