/*
 * Checks readFileVersion against ELF images that ElfImage builds in memory, in both word sizes and
 * byte orders, and against this test program itself, whose result is compared with what readelf
 * prints. A case may damage its image after building it. Each image is then written to a temporary
 * file. The expected result is either the text of the .fileversion section up to its first zero
 * byte, or an empty string when the file, its header, its section table or its names cannot be
 * relied on to hold that text.
 */
#include "platform/version_info.h"

#include "tests/support/elf_image.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <elf.h>
#include <functional>
#include <vector>

namespace {

// The explicit size keeps the terminating zero inside the bytes; the literal alone would stop at
// it, and the section would then hold no zero to end the text.
const QByteArray kVersion("1.3.9.49\0", 9);

// Three sections of different kinds, one of them SHT_NOBITS, which occupies no bytes in the file,
// so the version has to be found among neighbours that are laid out differently.
std::vector<ElfSection> ordinarySections() {
    return {{".text", SHT_PROGBITS, QByteArray(40, '\x90')},
            {".fileversion", SHT_PROGBITS, kVersion},
            {".bss", SHT_NOBITS, QByteArray(16, '\0')}};
}

// damage, when set, edits the built image before it is written; expected is the string
// readFileVersion must return, empty for every malformed or unsuitable image.
struct ElfCase {
    const char* name;
    bool wide;
    bool bigEndian;
    std::vector<ElfSection> sections;
    std::function<void(ElfImage&)> damage;
    const char* expected;
};

// Makes gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ElfCase& c, std::ostream* os) {
    *os << c.name;
}

class ElfFiles : public testing::TestWithParam<ElfCase> {};

TEST_P(ElfFiles, GiveTheVersionOrNothing) {
    const ElfCase& c = GetParam();
    ElfImage image(c.wide, c.bigEndian, c.sections);
    if (c.damage) {
        c.damage(image);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("program");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(image.bytes);
    file.close();
    EXPECT_EQ(readFileVersion(path), c.expected);
}

const auto noDamage = std::function<void(ElfImage&)>();

// TextEndsAtTheFirstZero holds 16 bytes and gives only the 7 before the first zero.
// NoZeroInSection builds its bytes from a plain literal, so its 7 characters carry no zero and
// give nothing. Offsets such as ~0 - 2 make offset plus size wrap past 2^64, and the result must
// still be empty. HeaderOnly keeps 20 bytes, fewer than an ELF header. NotElf breaks the magic,
// and UnknownClass writes 7, which is neither ELFCLASS32 nor ELFCLASS64.
INSTANTIATE_TEST_SUITE_P(
    Images, ElfFiles,
    testing::Values(
        ElfCase{"Elf64Little", true, false, ordinarySections(), noDamage, "1.3.9.49"},
        ElfCase{"Elf64Big", true, true, ordinarySections(), noDamage, "1.3.9.49"},
        ElfCase{"Elf32Little", false, false, ordinarySections(), noDamage, "1.3.9.49"},
        ElfCase{"Elf32Big", false, true, ordinarySections(), noDamage, "1.3.9.49"},
        ElfCase{"TextEndsAtTheFirstZero",
                true,
                false,
                {{".fileversion", SHT_PROGBITS, QByteArray("2.0.0.1\0garbage\0", 16)}},
                noDamage,
                "2.0.0.1"},
        ElfCase{"NoSuchSection", true, false, {{".text", SHT_PROGBITS, kVersion}}, noDamage, ""},
        ElfCase{"NameOnlyBeginsLikeIt",
                true,
                false,
                {{".fileversionx", SHT_PROGBITS, kVersion}},
                noDamage,
                ""},
        ElfCase{"NoZeroInSection",
                true,
                false,
                {{".fileversion", SHT_PROGBITS, "1.2.3.4"}},
                noDamage,
                ""},
        ElfCase{"SectionWithoutBytes",
                true,
                false,
                {{".fileversion", SHT_NOBITS, kVersion}},
                noDamage,
                ""},
        ElfCase{"SectionBeyondTheEnd", true, false, ordinarySections(),
                [](ElfImage& image) { image.setSectionOffset(2, quint64(image.bytes.size())); },
                ""},
        ElfCase{"SectionOffsetWrapsAround", true, false, ordinarySections(),
                [](ElfImage& image) { image.setSectionOffset(2, ~quint64(0) - 2); }, ""},
        ElfCase{
            "NamesSectionWrapsAround", true, false, ordinarySections(),
            [](ElfImage& image) { image.setSectionOffset(image.namesIndex(), ~quint64(0) - 4); },
            ""},
        ElfCase{"NameOffsetBeyondNames", false, false, ordinarySections(),
                [](ElfImage& image) { image.setNameOffset(2, 0xFFFFFFF0u); }, ""},
        ElfCase{"NamesIndexOutOfRange", true, false, ordinarySections(),
                [](ElfImage& image) { image.setNamesIndex(0xFFFF); }, ""},
        ElfCase{"TableBeyondTheEnd", true, false, ordinarySections(),
                [](ElfImage& image) { image.setTableOffset(~quint64(0) - 8); }, ""},
        ElfCase{"TableCutShort", true, false, ordinarySections(),
                [](ElfImage& image) { image.bytes.chop(10); }, ""},
        ElfCase{"HeaderOnly", true, false, ordinarySections(),
                [](ElfImage& image) { image.bytes.truncate(20); }, ""},
        ElfCase{"NotElf", true, false, ordinarySections(),
                [](ElfImage& image) { image.bytes[1] = 'X'; }, ""},
        ElfCase{"UnknownClass", true, false, ordinarySections(),
                [](ElfImage& image) { image.bytes[EI_CLASS] = 7; }, ""},
        ElfCase{"Empty", true, false, ordinarySections(),
                [](ElfImage& image) { image.bytes.clear(); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The version text in a program's version section as readelf(1), a tool we did not write,
// dumps it: "  [     0]  1.0.0.0".
QString versionFromReadelf(const QString& program) {
    // A missing readelf, a timeout or a failing run gives an empty string, which then differs from
    // the checked, non-empty version and fails the comparison.
    QProcess readelf;
    readelf.start("readelf", {"--string-dump=.fileversion", program});
    if (!readelf.waitForFinished() || readelf.exitCode() != 0) {
        return {};
    }
    // With MultilineOption, ^ and $ match at every line, so the entry at offset 0 is found
    // wherever it appears in the dump; the capture is its text without the padding.
    const QRegularExpression entry(R"(^\s*\[\s*0\]\s+(\S+)\s*$)",
                                   QRegularExpression::MultilineOption);
    return entry.match(QString::fromLocal8Bit(readelf.readAllStandardOutput())).captured(1);
}

// The version must be four dot-separated numbers and must equal readelf's dump of the same file,
// so the two readers check each other.
TEST(FileVersion, IsReadFromTheRunningProgram) {
    const QString program = currentExecutablePath();
    EXPECT_EQ(QFileInfo(program).fileName(), "platform_tests");
    const QString version = readFileVersion(program);
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(version).hasMatch())
        << qPrintable(version);
    EXPECT_EQ(version, versionFromReadelf(program));
}

TEST(FileVersion, ACutCopyOfTheProgramGivesNothing) {
    QFile program(currentExecutablePath());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    QTemporaryDir folder;
    QFile copy(folder.filePath("cut"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // Only the first half of the executable's bytes is copied, and the read of that copy must give
    // an empty string.
    copy.write(program.read(program.size() / 2));
    copy.close();
    EXPECT_EQ(readFileVersion(copy.fileName()), "");
}

TEST(FileVersion, AMissingFileGivesNothing) {
    QTemporaryDir folder;
    EXPECT_EQ(readFileVersion(folder.filePath("missing")), "");
    // A directory path is refused with an empty string as well.
    EXPECT_EQ(readFileVersion(folder.path()), "");
}

} // namespace
