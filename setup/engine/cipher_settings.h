#pragma once

#include <QByteArray>

// The built-in values of the setup description cipher. The builder that enciphers descriptions
// and the installer that deciphers them must agree on every one of them, so they have a single
// configuration point: the CMake cache (SETUP_CIPHER_MARKER, SETUP_CIPHER_PASSWORD,
// SETUP_CIPHER_K, SETUP_CIPHER_M), compiled into cipher_settings.cpp only.
struct CipherSettings {
    QByteArray marker;   // first line of an enciphered description: 30 printable characters
    QByteArray password; // 14 lower-case letters
    double k = 0;        // exponent scale of the key schedule and the accumulator update
    double m = 0;        // keystream byte scale, a little above 255 (at most 255.5)
};

const CipherSettings& builtInCipherSettings();
