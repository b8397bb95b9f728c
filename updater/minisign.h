#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// A signature that must not be trusted: missing, malformed, made with another key, or not
// matching the file. The message says which, for the user.
TALLYHOUR_ERROR_CLASS(SignatureError);

// A minisign public key: the text of a ".pub" file (an untrusted comment line, then the
// base64 of "Ed", the 8-byte key id and the 32-byte Ed25519 key).
struct MinisignKey {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> key{};

    // Throws SignatureError when the text holds no such key.
    static MinisignKey parse(const QByteArray& text);
};

// Checks `data` against the text of its ".minisig" file: the key id must be the key's, the
// Ed25519 signature must verify over the data ("Ed") or over its BLAKE2b-512 hash ("ED"), and the
// global signature must verify over that signature and the trusted comment. Returns the trusted
// comment; throws SignatureError otherwise.
QByteArray verifyMinisign(const MinisignKey& key, const QByteArray& data,
                          const QByteArray& signature);

// The file name a trusted comment names: minisign writes "timestamp:<seconds>\tfile:<name>" (and
// newer versions "\thashed" after it). Empty when it names none.
QString signedFileName(const QByteArray& trustedComment);
