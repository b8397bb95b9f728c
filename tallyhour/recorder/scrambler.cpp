/*
 * Builds a 32-byte mask from the key and XORs it over the bytes in place, whole 32-byte blocks as
 * four 64-bit words and the remainder byte by byte.
 */
#include "tallyhour/recorder/scrambler.h"

#include <array>
#include <cstring>

// The build macro must fit the std::uint16_t that scramblerKey returns.
static_assert(TALLYHOUR_SCRAMBLER_KEY >= 0 && TALLYHOUR_SCRAMBLER_KEY <= 0xFFFF,
              "the scrambler key is a 16-bit number");

std::uint16_t scramblerKey() {
    return TALLYHOUR_SCRAMBLER_KEY;
}

void scramble(QByteArray& bytes, std::uint16_t key) {
    // The mask repeats every 32 bytes: apply it a block at a time, eight bytes per step.
    constexpr size_t kPeriod = 32;
    // Cast to unsigned char, the complement keeps only the low byte of the shifted key.
    std::array<unsigned char, kPeriod> mask{};
    for (size_t i = 0; i < kPeriod; ++i)
        mask[i] = static_cast<unsigned char>(~(key >> i)); // shifts past 15 leave 0: all ones
    std::array<std::uint64_t, kPeriod / 8> words{};
    // The words are copied straight from the mask bytes, and blocks are copied in and out the same
    // way, so byte i meets mask[i] on any byte order.
    std::memcpy(words.data(), mask.data(), kPeriod);

    char* data = bytes.data();
    const size_t size = static_cast<size_t>(bytes.size());
    size_t i = 0;
    // Example: 70 bytes gives two blocks covering bytes 0 to 63.
    for (; i + kPeriod <= size; i += kPeriod) {
        for (size_t w = 0; w < words.size(); ++w) {
            std::uint64_t block;
            std::memcpy(&block, data + i + 8 * w, 8);
            block ^= words[w];
            std::memcpy(data + i + 8 * w, &block, 8);
        }
    }
    // Bytes 64 to 69 of that example use mask[0] to mask[5], which keeps the 32-byte phase.
    for (; i < size; ++i)
        data[i] = static_cast<char>(data[i] ^ mask[i % kPeriod]);
}
