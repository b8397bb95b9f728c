#pragma once

#include <cstdint>

// The pseudo-random generator of the line cipher: PCG32 (XSH RR, 64-bit state). Its sequence
// depends only on the 32-bit seed, so the builder and the installer draw the same numbers on
// every platform.
class SeededGenerator {
public:
    // Resets the sequence, then seeds it.
    void reseed(std::uint32_t seed);
    // The next number of the sequence, in [0, 1).
    double next();

private:
    std::uint32_t nextWord();

    std::uint64_t state_ = 0;
};
