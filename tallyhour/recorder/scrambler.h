#pragma once

#include <QByteArray>

#include <cstdint>

// The reversible byte transform of log database files. Byte i is XORed with the complement of
// the low byte of the key shifted right by (i mod 32) bits, so bytes at i mod 32 >= 16 are
// simply inverted. Applying it twice with the same key gives the bytes back.

// The one key of the program, fixed at build time; files scrambled with another key cannot be
// read back.
std::uint16_t scramblerKey();

void scramble(QByteArray& bytes, std::uint16_t key = scramblerKey());
