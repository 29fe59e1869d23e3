// The fuzzers' input as a stream, and a stream that swallows their output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace colony::fuzz {

class streams {
  public:
    // `in` reads the bytes (an empty input reads as an empty file).
    streams(const std::uint8_t* data, std::size_t size)
        : in(size == 0 ? std::fopen("/dev/null", "r")
                       : fmemopen(const_cast<std::uint8_t*>(data), size, "r")),
          sink(std::fopen("/dev/null", "w")) {}
    ~streams() {
        if (in != nullptr) {
            std::fclose(in);
        }
        if (sink != nullptr) {
            std::fclose(sink);
        }
    }
    streams(const streams&) = delete;
    streams& operator=(const streams&) = delete;

    bool ok() const { return in != nullptr && sink != nullptr; }

    std::FILE* const in;
    std::FILE* const sink;
};

}  // namespace colony::fuzz
