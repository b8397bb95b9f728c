// Signature checks of the update module against signatures made by the test's own key.
#include "updater/minisign.h"

#include "tests/updater/minisign_signer.h"

#include <gtest/gtest.h>

namespace {

// The signed payload; each test signs it with a fresh key pair.
const QByteArray kPackage = "#!/bin/sh\necho installing\n";

TEST(MinisignTest, AcceptsBothSignatureKindsOfTheKey) {
    const MinisignSigner signer;
    const MinisignKey key = MinisignKey::parse(signer.publicKeyFile());
    // The key must accept both a signature over the BLAKE2b hash and one over the raw bytes.
    EXPECT_NO_THROW(verifyMinisign(key, kPackage, signer.sign(kPackage, true)));
    EXPECT_NO_THROW(verifyMinisign(key, kPackage, signer.sign(kPackage, false)));
    // Files written on another system end their lines with CR LF.
    EXPECT_NO_THROW(verifyMinisign(key, kPackage, signer.sign(kPackage).replace("\n", "\r\n")));
}

// One refusal case: a test name, a function that builds the signature text from the right signer
// and a second one, and the exact message expected.
struct BadSignature {
    const char* name;
    std::function<QByteArray(const MinisignSigner& signer, const MinisignSigner& other)> signature;
    const char* reason;
};

class MinisignRefusalTest : public ::testing::TestWithParam<BadSignature> {};

// The verifier gets only the first signer's public key, so anything signed by other comes from a
// different key.
TEST_P(MinisignRefusalTest, RefusesWithTheReason) {
    const MinisignSigner signer;
    const MinisignSigner other;
    const MinisignKey key = MinisignKey::parse(signer.publicKeyFile());
    try {
        // Acceptance fails the test; a refusal must carry exactly the case's message.
        verifyMinisign(key, kPackage, GetParam().signature(signer, other));
        FAIL() << "accepted";
    } catch (const SignatureError& error) {
        EXPECT_STREQ(error.what(), GetParam().reason);
    }
}

// The package with one byte changed.
QByteArray tampered() {
    // Replaces the character before the final newline, so the size stays the same and only the
    // content differs.
    QByteArray bytes = kPackage;
    bytes[bytes.size() - 2] = 'X';
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinisignRefusalTest,
    ::testing::Values(BadSignature{"ChangedFile",
                                   [](const MinisignSigner& s, const MinisignSigner&) {
                                       // The signature is made over the changed bytes but checked
                                       // against the original package.
                                       return s.sign(tampered());
                                   },
                                   "the signature does not match the file"},
                      BadSignature{"ChangedFileLegacy",
                                   [](const MinisignSigner& s, const MinisignSigner&) {
                                       return s.sign(tampered(), false);
                                   },
                                   "the signature does not match the file"},
                      BadSignature{"OtherKey",
                                   [](const MinisignSigner&, const MinisignSigner& o) {
                                       return o.sign(kPackage);
                                   },
                                   "the signature was made with another key"},
                      BadSignature{"ChangedTrustedComment",
                                   [](const MinisignSigner& s, const MinisignSigner&) {
                                       // The trusted comment is signed together with the
                                       // signature, so editing it afterwards breaks only that
                                       // second signature.
                                       return s.sign(kPackage).replace("file:package",
                                                                       "file:other");
                                   },
                                   "the trusted comment of the signature was changed"},
                      BadSignature{
                          "Empty",
                          [](const MinisignSigner&, const MinisignSigner&) { return QByteArray(); },
                          "the signature is not in minisign format"},
                      BadSignature{"NotBase64",
                                   [](const MinisignSigner& s, const MinisignSigner&) {
                                       QByteArray text = s.sign(kPackage);
                                       // Overwrites the first four characters of the signature
                                       // line, right after the untrusted comment, with characters
                                       // outside Base64.
                                       return text.replace(text.indexOf('\n') + 1, 4, "!!!!");
                                   },
                                   "the signature is not in minisign format"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text whose second line is no key, and empty text, both fail to parse.
TEST(MinisignKeyTest, RefusesTextThatIsNoKey) {
    EXPECT_THROW(MinisignKey::parse("untrusted comment: x\nnot a key\n"), SignatureError);
    EXPECT_THROW(MinisignKey::parse(""), SignatureError);
}

// The trusted comment comes back only from a signature that verifies, and names the file the
// signature was made for in the forms minisign writes.
TEST(MinisignTest, TheVerifiedTrustedCommentNamesTheSignedFile) {
    const MinisignSigner signer;
    const MinisignKey key = MinisignKey::parse(signer.publicKeyFile());
    // verifyMinisign returns the trusted comment of a signature it accepts.
    const QByteArray comment = verifyMinisign(
        key, kPackage, signer.sign(kPackage, true, "timestamp:1765620000\tfile:setup-2.0.run"));
    EXPECT_EQ(comment, "timestamp:1765620000\tfile:setup-2.0.run");
    EXPECT_EQ(signedFileName(comment), QStringLiteral("setup-2.0.run"));
}

// The name is the text after file: up to the next tab or the end, spaces kept; a comment with no
// file: field yields an empty name.
TEST(MinisignTest, SignedFileNameFromTheCommentForms) {
    const struct {
        QByteArray comment;
        QString name;
    } cases[] = {
        {"timestamp:1765620000\tfile:setup.run", QStringLiteral("setup.run")},
        {"timestamp:1765620000\tfile:setup.run\thashed", QStringLiteral("setup.run")},
        {"timestamp:1765620000\tfile:my setup.run", QStringLiteral("my setup.run")},
        {"timestamp:1765620000", QString()},
        {"release setup.run", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(signedFileName(c.comment), c.name) << c.comment.toStdString();
    }
}

} // namespace
