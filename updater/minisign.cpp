/*
 * Verifies minisign signatures with libsodium. MinisignKey::parse takes the key id and Ed25519 key
 * out of a public key file; verifyMinisign checks a signature file against the data and that key,
 * then checks the trusted comment's own signature and returns the comment, whose file: field
 * signedFileName reads. Every failure throws SignatureError.
 */
#include "updater/minisign.h"

#include <QList>

#include <sodium.h>

#include <cstring>

namespace {
constexpr int kSignatureSize = 64;
const QByteArray kTrustedPrefix = QByteArrayLiteral("trusted comment: ");

void initialiseSodium() {
    if (sodium_init() < 0) {
        throw SignatureError("the signature library could not start");
    }
}

QList<QByteArray> lines(const QByteArray& text) {
    // Splits on LF and strips one trailing CR, so files with CRLF line ends parse the same.
    QList<QByteArray> result = text.split('\n');
    for (QByteArray& line : result) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return result;
}

QByteArray decodeBase64(const QByteArray& text, qsizetype size, const char* what) {
    // Any bad character or a wrong decoded length throws, so callers may copy fixed offsets out of
    // the result.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size) {
        throw SignatureError(std::string(what) + " is not in minisign format");
    }
    return decoded.decoded;
}

bool verifies(const QByteArray& signature, const QByteArray& message, const MinisignKey& key) {
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()), key.key.data()) == 0;
}
} // namespace

MinisignKey MinisignKey::parse(const QByteArray& text) {
    const QList<QByteArray> all = lines(text);
    if (all.size() < 2 || !all[0].startsWith("untrusted comment:")) {
        throw SignatureError("the public key is not in minisign format");
    }
    // 42 bytes in the minisign layout: 2 for the algorithm, 8 for the key id and 32 for the key,
    // copied out from offsets 2 and 10.
    const QByteArray raw = decodeBase64(all[1], 42, "the public key");
    if (!raw.startsWith("Ed")) {
        throw SignatureError("the public key is not an Ed25519 minisign key");
    }
    MinisignKey key;
    std::memcpy(key.id.data(), raw.constData() + 2, key.id.size());
    std::memcpy(key.key.data(), raw.constData() + 10, key.key.size());
    return key;
}

QByteArray verifyMinisign(const MinisignKey& key, const QByteArray& data,
                          const QByteArray& signature) {
    initialiseSodium();
    const QList<QByteArray> all = lines(signature);
    if (all.size() < 4 || !all[0].startsWith("untrusted comment:") ||
        !all[2].startsWith(kTrustedPrefix)) {
        throw SignatureError("the signature is not in minisign format");
    }
    // 74 bytes: the 2-byte algorithm, the 8-byte key id, then the 64-byte Ed25519 signature taken
    // at offset 10.
    const QByteArray raw = decodeBase64(all[1], 2 + 8 + kSignatureSize, "the signature");
    const QByteArray algorithm = raw.left(2);
    if (algorithm != "Ed" && algorithm != "ED") {
        throw SignatureError("the signature uses an unknown algorithm");
    }
    if (std::memcmp(raw.constData() + 2, key.id.data(), key.id.size()) != 0) {
        throw SignatureError("the signature was made with another key");
    }
    const QByteArray sig = raw.mid(10);
    QByteArray signedData = data;
    if (algorithm == "ED") {
        // ED signs a hash: the data is replaced by its unkeyed BLAKE2b hash of
        // crypto_generichash_BYTES_MAX, 64 bytes, and the signature is checked against that.
        signedData.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(reinterpret_cast<unsigned char*>(signedData.data()),
                           crypto_generichash_BYTES_MAX,
                           reinterpret_cast<const unsigned char*>(data.constData()),
                           static_cast<unsigned long long>(data.size()), nullptr, 0);
    }
    if (!verifies(sig, signedData, key)) {
        throw SignatureError("the signature does not match the file");
    }
    const QByteArray globalSig =
        decodeBase64(all[3], kSignatureSize, "the trusted comment's signature");
    const QByteArray trustedComment = all[2].mid(kTrustedPrefix.size());
    // The global signature covers the 64 signature bytes followed by the comment text, so an
    // edited comment, such as its file: field, fails here although the data matched.
    if (!verifies(globalSig, sig + trustedComment, key)) {
        throw SignatureError("the trusted comment of the signature was changed");
    }
    return trustedComment;
}

QString signedFileName(const QByteArray& trustedComment) {
    static const QByteArray kFile = QByteArrayLiteral("file:");
    // Fields are tab-separated: "timestamp:123\tfile:setup.exe" gives setup.exe, and a comment
    // without a file: field gives an empty string.
    for (const QByteArray& field : trustedComment.split('\t')) {
        if (field.startsWith(kFile)) {
            return QString::fromUtf8(field.mid(kFile.size()));
        }
    }
    return {};
}
