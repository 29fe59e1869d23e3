// The fuzzers' input as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace colony::fuzz {

// A read-only stream over the bytes; an empty input reads as an empty file.
inline std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return std::fopen("/dev/null", "r");
    }
    return fmemopen(const_cast<std::uint8_t*>(data), size, "r");
}

}  // namespace colony::fuzz
