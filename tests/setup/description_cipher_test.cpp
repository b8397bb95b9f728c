// The description cipher: what the builder enciphers, the installer must read back, byte for
// byte; and the built-in cipher must keep producing the committed known answer.
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_text.h"
#include "setup/engine/line_cipher.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <random>

namespace {

// Resolves a name inside the data folder next to this source file, located through __FILE__, so
// the known-answer files are found whatever the working folder is.
QString dataFile(const char* name) {
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("data/")) +
           QLatin1String(name);
}

// Fills size bytes from the generator, keeping the low eight bits of each draw, so the same seed
// gives the same bytes on every run.
QByteArray randomBytes(std::mt19937& random, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

struct RoundTripCase {
    const char* name;
    QByteArray line;
};

std::vector<RoundTripCase> roundTripCases() {
    // A fixed seed makes the random rows repeat exactly from run to run.
    std::mt19937 random(20240611);
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(static_cast<char>(i));
    // For Longest: Base64 writes 4 characters for every 3 bytes, so a limit of 400 would give 400
    // / 4 * 3 = 300 bytes, which encode to exactly 400 characters with no padding.
    std::vector<RoundTripCase> cases{
        {"Empty", {}},
        {"OneByte", "A"},
        {"KeyLine", "NAME:Tallyhour"},
        {"EveryByteValue", allBytes},
        {"CarriageReturnAndNul", QByteArray("a\r\0b", 4)},
        // The longest plain line whose Base64 form still fits a description line.
        {"Longest", randomBytes(random, kMaxDescriptionLineBytes / 4 * 3)},
    };
    // random() % 300 gives lengths from 0 to 299. The names come from a static table because each
    // case keeps a const char* that must outlive this function.
    for (int i = 0; i < 8; ++i) {
        static const char* names[] = {"Random0", "Random1", "Random2", "Random3",
                                      "Random4", "Random5", "Random6", "Random7"};
        cases.push_back({names[i], randomBytes(random, qsizetype(random() % 300))});
    }
    return cases;
}

class CipherRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(CipherRoundTrip, BuilderOutputDeciphersToTheSameBytes) {
    const CipherSettings& settings = builtInCipherSettings();
    const QByteArray& line = GetParam().line;
    // Two input lines encipher to three, and isEnciphered must recognise the result.
    const QList<QByteArray> enciphered = encipherDescription({line, "second"}, settings);
    ASSERT_EQ(enciphered.size(), 3);
    EXPECT_TRUE(isEnciphered(enciphered, settings));
    // As the installer reads it from the payload.
    const QList<QByteArray> read = splitEmbeddedLines(joinEmbeddedLines(enciphered));
    const QList<QByteArray> plain = decipherDescription(read, settings);
    ASSERT_EQ(plain.size(), 3);
    // The extra first line deciphers to an empty line, and the input lines follow in order.
    EXPECT_EQ(plain.at(0), QByteArray());
    EXPECT_EQ(plain.at(1), line);
    EXPECT_EQ(plain.at(2), QByteArray("second"));
    // A line longer than four bytes must not be stored as plain Base64 of itself, showing that a
    // keystream was applied; shorter lines are exempt from this check.
    if (line.size() > 4) {
        EXPECT_NE(QByteArray::fromBase64(enciphered.at(1)), line);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, CipherRoundTrip, testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixed by files that setup-builder wrote: a change to the generator, the rounding, the
// constants, the password or the marker cannot pass unnoticed.
TEST(CipherKnownAnswer, MatchesTheCommittedDescription) {
    const CipherSettings& settings = builtInCipherSettings();
    const QList<QByteArray> plain = readDescriptionFile(dataFile("cipher_known_answer_plain.dat"));
    const QList<QByteArray> known = readDescriptionFile(dataFile("cipher_known_answer.dat"));
    ASSERT_EQ(plain.size(), 10);
    ASSERT_EQ(known.size(), plain.size() + 1);

    // Both directions are compared with the committed files, and the deciphered list gains an
    // empty first entry for the extra line.
    EXPECT_EQ(encipherDescription(plain, settings), known);
    QList<QByteArray> expected = plain;
    expected.prepend(QByteArray());
    EXPECT_EQ(decipherDescription(known, settings), expected);
}

// Nudging k by 0.001 must change the output for the same line. So must replacing the first
// password letter, with b when it is a and with a otherwise, which always gives a different
// letter.
TEST(CipherKnownAnswer, KeystreamOfOtherSettingsDiffers) {
    CipherSettings other = builtInCipherSettings();
    const QByteArray line = "NAME:Tallyhour";
    const QByteArray builtIn = applyLineCipher(line, other);
    other.k += 0.001;
    EXPECT_NE(applyLineCipher(line, other), builtIn);
    other = builtInCipherSettings();
    other.password[0] = other.password.at(0) == 'a' ? 'b' : 'a';
    EXPECT_NE(applyLineCipher(line, other), builtIn);
}

TEST(CipherDecipher, LineThatIsNotBase64MakesTheDescriptionUnreadable) {
    const CipherSettings& settings = builtInCipherSettings();
    QList<QByteArray> lines = encipherDescription({"NAME:x", "VERSION:1"}, settings);
    lines[2] = "not base64!";
    try {
        decipherDescription(lines, settings);
        FAIL() << "a broken line was accepted";
    } catch (const DescriptionUnreadable& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(CipherDecipher, DescriptionWithoutTheMarkerIsPlain) {
    const CipherSettings& settings = builtInCipherSettings();
    // In the shown cases a description counts as enciphered only when a line equals the marker
    // exactly: neither an empty list nor the marker with a trailing blank qualifies.
    EXPECT_FALSE(isEnciphered({}, settings));
    EXPECT_FALSE(isEnciphered({settings.marker + ' '}, settings));
    EXPECT_TRUE(isEnciphered({settings.marker}, settings));
}

TEST(CipherRounding, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and negatives work the same way,
    // with -1.5 giving -2. Values off the half round normally, so 2.49 gives 2 and 2.51 gives 3.
    const std::pair<double, double> cases[] = {{0.5, 0},     {1.5, 2},  {2.5, 2},  {3.5, 4},
                                               {254.5, 254}, {2.49, 2}, {2.51, 3}, {-0.5, 0},
                                               {-1.5, -2},   {7.0, 7}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(roundHalfEven(x), expected) << x;
}

TEST(CipherSettingsPoint, BuiltInValuesHaveTheirForm) {
    const CipherSettings& settings = builtInCipherSettings();
    // The marker must be 30 printable ASCII characters, the password 14 lowercase letters, and m
    // must lie above 255 but no higher than 255.5.
    EXPECT_EQ(settings.marker.size(), 30);
    for (const char c : settings.marker)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
    EXPECT_EQ(settings.password.size(), 14);
    for (const char c : settings.password)
        EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_GT(settings.m, 255.0);
    EXPECT_LE(settings.m, 255.5);
}

} // namespace
