// The memory the system can give (MemAvailable, the physical memory, the
// process's address-space limit), how the C library hands it out, and the
// zeroed pages a large work area asks for.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

#include "sys/sys.h"

namespace colony {

// Estimates how much memory the process may use, and owns large anonymous mappings. The estimate
// starts from what the system reports and is then lowered to the room left under the address-space
// limit; 0 stands for unknown along the way. A zeroed_pages object is the sole owner of its
// mapping: moves hand it over, and a null start_ means there is nothing to unmap.
std::uint64_t available_memory() {
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char text[256];
        unsigned long long kib = 0;
        bool found = false;
        while (!found && std::fgets(text, sizeof text, info) != nullptr) {
            found = std::sscanf(text, "MemAvailable: %llu kB", &kib) == 1;
        }
        std::fclose(info);
        if (found) {
            return static_cast<std::uint64_t>(kib) * 1024;
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

std::uint64_t memory_within_limits() {
    std::uint64_t room = available_memory();
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // What the address space has left beyond what the process maps now.
        unsigned long long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const auto used =
            static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
        const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
        // The comparison keeps the unsigned subtraction from wrapping when the process already
        // maps more than the limit.
        const std::uint64_t left = cap > used ? cap - used : 0;
        // An unknown amount (0) must not win the minimum. With 8 GiB available, a 4 GiB limit and
        // 1 GiB mapped, the result is 3 GiB.
        room = room == 0 ? left : std::min(room, left);
    }
    return room;
}

void reuse_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);  // blocks beyond 1 GiB are still mapped apart
}

zeroed_pages::zeroed_pages(std::size_t bytes) : bytes_(bytes) {
    // mmap refuses a length of zero, so an empty area has no mapping and data() is null.
    if (bytes == 0) {
        return;
    }
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        bytes_ = 0;
        throw std::bad_alloc();
    }
    start_ = start;
}

zeroed_pages::~zeroed_pages() {
    if (start_ != nullptr) {
        munmap(start_, bytes_);
    }
}

zeroed_pages::zeroed_pages(zeroed_pages&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

zeroed_pages& zeroed_pages::operator=(zeroed_pages&& other) noexcept {
    // Moving an object onto itself would unmap its pages and then keep their address.
    if (this != &other) {
        if (start_ != nullptr) {
            munmap(start_, bytes_);
        }
        start_ = std::exchange(other.start_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

}  // namespace colony
