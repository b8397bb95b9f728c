/*
 * Applies the same keystream to a line whether it is plain or enciphered. A key schedule folds
 * powers of the password bytes into an accumulator. The accumulator then seeds the generator for
 * ten XOR passes over every byte, and it changes after each byte. An empty password leaves the
 * line as it is.
 */
#include "setup/engine/line_cipher.h"

#include "setup/engine/seeded_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSeedPasses = 5;
constexpr int kDataPasses = 10;

std::uint32_t roundedWord(double x) {
    return static_cast<std::uint32_t>(roundHalfEven(x));
}

} // namespace

double roundHalfEven(double x) {
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

QByteArray applyLineCipher(QByteArrayView line, const CipherSettings& settings) {
    const QByteArray& password = settings.password;
    const auto passwordLength = static_cast<std::uint32_t>(password.size());
    if (passwordLength == 0)
        return line.toByteArray();

    // Key schedule: n is the index of the last byte, so n + p * 5 + 1 rounds.
    const auto rounds = static_cast<std::uint32_t>(line.size()) + passwordLength * kSeedPasses;
    SeededGenerator generator;
    generator.reseed(rounds);
    std::uint32_t accumulator = 0;
    for (std::uint32_t i = 1; i <= rounds; ++i) {
        const double r = generator.next();
        const auto passwordByte =
            static_cast<unsigned char>(password.at(static_cast<qsizetype>(i % passwordLength)));
        const std::uint32_t term = roundedWord(std::pow(passwordByte, 1 + settings.k * r));
        const double r2 = generator.next();
        accumulator = ((accumulator & 0x3FFFFFFFU) + term) | roundedWord(1000 * r2);
    }

    generator.reseed(accumulator);
    QByteArray bytes = line.toByteArray();
    for (int pass = 0; pass < kDataPasses; ++pass) {
        for (char& byte : bytes) {
            const double r = generator.next();
            // Capped at 255 so that the XOR stays within one byte.
            const auto keyByte = std::min<std::uint32_t>(roundedWord(settings.m * r), 255);
            byte = static_cast<char>((accumulator & 0xFFU) ^ keyByte ^
                                     static_cast<unsigned char>(byte));
            const double a = generator.next();
            const double b = generator.next();
            // The update never reads the byte itself, so deciphering replays exactly the keystream
            // that enciphering used.
            accumulator = accumulator / 2 + roundedWord(std::pow(255 * a, 1 + settings.k * b));
        }
    }
    return bytes;
}
