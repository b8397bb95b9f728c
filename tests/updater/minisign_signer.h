#pragma once

#include <QByteArray>
#include <QString>

#include <sodium.h>

// A minisign key pair of the test's own, writing the public key file and signatures in the
// format the minisign tool writes, straight from libsodium.
class MinisignSigner {
public:
    MinisignSigner() {
        if (sodium_init() < 0) {
            abort();
        }
        crypto_sign_keypair(publicKey_, secretKey_);
        randombytes_buf(id_, sizeof id_);
    }

    QByteArray publicKeyFile() const {
        const QByteArray raw =
            QByteArrayLiteral("Ed") + bytes(id_, sizeof id_) + bytes(publicKey_, sizeof publicKey_);
        return "untrusted comment: minisign public key " + raw.mid(2, 8).toHex().toUpper() + "\n" +
               raw.toBase64() + "\n";
    }

    // The ".minisig" text for `data`; prehashed signs its BLAKE2b-512 hash ("ED"), else the
    // data itself ("Ed").
    QByteArray sign(const QByteArray& data, bool prehashed = true,
                    const QByteArray& trustedComment = "timestamp:1765620000\tfile:package") const {
        QByteArray message = data;
        if (prehashed) {
            message.resize(crypto_generichash_BYTES_MAX);
            crypto_generichash(reinterpret_cast<unsigned char*>(message.data()),
                               crypto_generichash_BYTES_MAX,
                               reinterpret_cast<const unsigned char*>(data.constData()),
                               static_cast<unsigned long long>(data.size()), nullptr, 0);
        }
        const QByteArray signature = detached(message);
        const QByteArray raw =
            QByteArray(prehashed ? "ED" : "Ed") + bytes(id_, sizeof id_) + signature;
        return "untrusted comment: signature from minisign secret key\n" + raw.toBase64() +
               "\ntrusted comment: " + trustedComment + "\n" +
               detached(signature + trustedComment).toBase64() + "\n";
    }

    // The ".minisig" text minisign writes for a file called `name`.
    QByteArray signFile(const QByteArray& data, const QString& name) const {
        return sign(data, true, "timestamp:1765620000\tfile:" + name.toUtf8());
    }

private:
    static QByteArray bytes(const unsigned char* data, size_t size) {
        return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray detached(const QByteArray& message) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()), secretKey_);
        return bytes(signature, sizeof signature);
    }

    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
    unsigned char id_[8];
};
