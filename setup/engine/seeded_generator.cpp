/*
 * Steps a 64-bit linear congruential state and outputs a 32-bit word per step, made from the old
 * state by an xorshift and a rotation; next() scales that word into [0, 1).
 */
#include "setup/engine/seeded_generator.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL; // odd: one fixed stream

} // namespace

// Zeroing first ties the sequence to the seed alone.
void SeededGenerator::reseed(std::uint32_t seed) {
    state_ = 0;
    nextWord();
    state_ += seed;
    nextWord();
}

std::uint32_t SeededGenerator::nextWord() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // Masking with 31 keeps the left shift under 32 when the rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

double SeededGenerator::next() {
    return static_cast<double>(nextWord()) / 4294967296.0;
}
