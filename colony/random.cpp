// The colony's generator: glibc's srand() seeding of its TYPE_3 state.
#include <cstdint>

#include "colony/colony.h"

namespace colony {

void random_source::seed(unsigned seed) {
    if (seed == 0) {
        seed = 1;
    }
    // state[i] = 16807 * state[i - 1] % 2147483647, without leaving 31 bits,
    // from the seed taken as a 32-bit signed value, as the C library does.
    auto word = static_cast<std::int32_t>(seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < 31; ++i) {
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        state_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = 3;
    rear_ = 0;
    for (int k = 0; k < 310; ++k) {
        (*this)();  // the first 310 values are discarded
    }
}

}  // namespace colony
