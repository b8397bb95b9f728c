// Where the setup description comes from, and how reading it fails on bad input: always with
// DescriptionUnreadable (exit code 1), never with a crash or a hang.
#include "platform/registry_store.h"
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_source.h"
#include "setup/engine/description_text.h"
#include "setup/engine/payload_format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ---- the preference rules ----

struct SourceCase {
    const char* name;
    DescriptionSourceFacts facts;
    DescriptionSource expected;
};

DescriptionSourceFacts facts(bool file, bool embedded, bool key, bool flag, bool patchStub) {
    return {file, embedded, key, flag, patchStub};
}

class SourcePreference : public testing::TestWithParam<SourceCase> {};

TEST_P(SourcePreference, ChoosesTheSource) {
    EXPECT_EQ(chooseDescriptionSource(GetParam().facts), GetParam().expected);
}

using S = DescriptionSource;
INSTANTIATE_TEST_SUITE_P(
    Rules, SourcePreference,
    testing::Values(
        // facts: file, embedded, builder key, flag file, /PS
        SourceCase{"BothWithoutBuilderResourceWins", facts(1, 1, 0, 0, 0), S::Embedded},
        SourceCase{"BothWithFlagFileResourceStillWins", facts(1, 1, 0, 1, 0), S::Embedded},
        SourceCase{"BothWithBuilderKeyFileWins", facts(1, 1, 1, 0, 0), S::File},
        SourceCase{"BothWithPatchStubFileWins", facts(1, 1, 0, 0, 1), S::File},
        SourceCase{"OnlyFileNeedsKeyOrFlag", facts(1, 0, 0, 0, 0), S::None},
        SourceCase{"OnlyFileWithFlag", facts(1, 0, 0, 1, 0), S::File},
        SourceCase{"OnlyFileWithKey", facts(1, 0, 1, 0, 0), S::File},
        SourceCase{"OnlyFileWithPatchStubAlone", facts(1, 0, 0, 0, 1), S::None},
        SourceCase{"OnlyResource", facts(0, 1, 0, 0, 0), S::Embedded},
        SourceCase{"OnlyResourceWithKey", facts(0, 1, 1, 1, 0), S::Embedded},
        SourceCase{"OnlyResourceWithPatchStub", facts(0, 1, 0, 0, 1), S::None},
        SourceCase{"Nothing", facts(0, 0, 1, 1, 0), S::None}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- loading from a sandbox: source folder, program file, registry ----

const QByteArray kFileDescription = "<PROGRAMINFO>\r\nNAME:FromFile\r\n</PROGRAMINFO>\r\n";
const QByteArray kEmbeddedDescription = "<PROGRAMINFO>\nNAME:FromPayload\n</PROGRAMINFO>\n";

class DescriptionLoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("source"));
        request_.sourceFolder = dir_.filePath(QStringLiteral("source"));
        request_.programFile = dir_.filePath(QStringLiteral("setup"));
        writeProgram(false);
    }

    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void writeSource(const QString& name, const QByteArray& bytes) {
        write(QDir(request_.sourceFolder).filePath(name), bytes);
    }
    void writeProgram(bool withDescription, const QByteArray& embedded = kEmbeddedDescription) {
        QFile file(request_.programFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x7F"
                   "ELF pretend program");
        if (withDescription)
            writePayload(file, {{payload_id::description, embedded}});
    }
    void installBuilder() {
        registry_.createKey(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Ostrel Setup"));
    }
    QStringList load() { return loadSetupDescription(request_, registry_); }
    QString loadedName() {
        const QStringList lines = load();
        return lines.size() > 1 ? lines.at(1) : QString();
    }

    QTemporaryDir dir_;
    DescriptionRequest request_;
    RegistryStore registry_{RegistryHivePaths{dir_.filePath(QStringLiteral("root/machine.reg")),
                                              dir_.filePath(QStringLiteral("root/users.reg")),
                                              dir_.filePath(QStringLiteral("home/user.reg"))}};
};

TEST_F(DescriptionLoad, ResourceWinsUnlessTheBuilderIsInstalledOrPatchStub) {
    writeSource(QStringLiteral("Ostrelset.dat"), kFileDescription);
    writeProgram(true);
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromPayload"));
    request_.patchStub = true;
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromFile"));
    request_.patchStub = false;
    installBuilder();
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromFile"));
}

TEST_F(DescriptionLoad, FileAloneNeedsTheFlagFile) {
    writeSource(QStringLiteral("ostrelset.DAT"), kFileDescription);
    EXPECT_THROW(load(), DescriptionUnreadable);
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromFile"));
}

TEST_F(DescriptionLoad, NothingToReadIsUnreadable) {
    EXPECT_THROW(load(), DescriptionUnreadable);
    writeProgram(true);
    request_.patchStub = true;
    EXPECT_THROW(load(), DescriptionUnreadable);
}

TEST_F(DescriptionLoad, EmbeddedEncipheredDescriptionIsDeciphered) {
    const CipherSettings& settings = builtInCipherSettings();
    writeProgram(true, joinEmbeddedLines(encipherDescription(
                           {"<PROGRAMINFO>", "NAME:Secret", "</PROGRAMINFO>"}, settings)));
    EXPECT_EQ(load(),
              QStringList({QString(), QStringLiteral("<PROGRAMINFO>"),
                           QStringLiteral("NAME:Secret"), QStringLiteral("</PROGRAMINFO>")}));
}

// The deciphered copy reveals what the package author enciphered: it is written only where the
// builder is installed, that is on the author's machine.
TEST_F(DescriptionLoad, DecipheredCopyOnlyWhereTheBuilderIsInstalled) {
    const CipherSettings& settings = builtInCipherSettings();
    writeProgram(true, joinEmbeddedLines(encipherDescription({"NAME:Secret"}, settings)));
    request_.writeDecipheredCopy = true;
    const QString copy =
        QDir(request_.sourceFolder).filePath(QStringLiteral("Ostrelset-noenc.dat"));
    load();
    EXPECT_FALSE(QFile::exists(copy));
    installBuilder();
    load();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\nNAME:Secret\n"));
}

// The copy is a diagnostic aid: when it cannot be written, the run still reads its description.
TEST_F(DescriptionLoad, DecipheredCopyThatCannotBeWrittenKeepsTheRunGoing) {
    const CipherSettings& settings = builtInCipherSettings();
    writeProgram(true, joinEmbeddedLines(encipherDescription({"NAME:Secret"}, settings)));
    request_.writeDecipheredCopy = true;
    installBuilder();
    ASSERT_TRUE(QDir(request_.sourceFolder).mkdir(QStringLiteral("Ostrelset-noenc.dat")));
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:Secret"));
}

TEST_F(DescriptionLoad, DamagedPayloadIsUnreadable) {
    writeProgram(true);
    QFile file(request_.programFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 16); // the payload size field of the trailer
    file.write(QByteArray(8, '\x7F'));
    file.close();
    EXPECT_THROW(load(), DescriptionUnreadable);
}

TEST_F(DescriptionLoad, BrokenMachineHiveIsUnreadable) {
    writeProgram(true);
    QDir(dir_.path()).mkpath(QStringLiteral("root"));
    write(dir_.filePath(QStringLiteral("root/machine.reg")), "not a registry file");
    EXPECT_THROW(load(), DescriptionUnreadable);
}

// ---- bad input of the file form ----

struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

QByteArray manyLines(int count) {
    QByteArray bytes;
    bytes.reserve(count * 4);
    for (int i = 0; i < count; ++i)
        bytes.append("ab\r\n");
    return bytes;
}

QByteArray manyLongLines(qsizetype count) {
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes.append(QByteArray(kMaxDescriptionLineBytes, 'x')).append("\r\n");
    return bytes;
}

class BadDescriptionFile : public DescriptionLoad,
                           public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadDescriptionFile, IsUnreadable) {
    writeSource(QStringLiteral("Ostrelset.dat"), GetParam().bytes);
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    EXPECT_THROW(load(), DescriptionUnreadable);
    // The same bytes as the payload of the program.
    QFile::remove(QDir(request_.sourceFolder).filePath(QStringLiteral("Ostrelset.dat")));
    writeProgram(true, GetParam().bytes);
    EXPECT_THROW(load(), DescriptionUnreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadDescriptionFile,
    testing::Values(
        BadFileCase{"HundredThousandLines", manyLines(100000)},
        BadFileCase{"OneLineTooMany", manyLines(32768)},
        BadFileCase{"LineOver64KB", QByteArray("NAME:x\n") + QByteArray(65537, 'x') + "\n"},
        // Each line within bounds, together too long to
        // decipher in reasonable time.
        BadFileCase{"TooManyBytesInAll",
                    manyLongLines(kMaxDescriptionBytes / kMaxDescriptionLineBytes + 1)},
        BadFileCase{"EncipheredLineNotBase64",
                    builtInCipherSettings().marker + "\r\nQUJD\r\n*** not base64 ***\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DescriptionLoad, LimitsThemselvesAreAccepted) {
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    writeSource(QStringLiteral("Ostrelset.dat"), manyLines(32767));
    EXPECT_EQ(load().size(), 32767);
    writeSource(QStringLiteral("Ostrelset.dat"), QByteArray(65536, 'x'));
    EXPECT_EQ(load().first().size(), 65536);
}

// Bytes that are not UTF-8 still give text: each byte one Latin-1 character.
TEST_F(DescriptionLoad, BytesThatAreNotTextStillRead) {
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    writeSource(QStringLiteral("Ostrelset.dat"),
                QByteArray("\xEF\xBB\xBFNAME:Caf\xC3\xA9\nNAME:Caf\xE9\n\x00\x01\xFF", 27));
    const QStringList lines = load();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("NAME:Café"));
    EXPECT_EQ(lines.at(1), QStringLiteral("NAME:Café"));
    EXPECT_EQ(lines.at(2), QString::fromLatin1(QByteArray("\x00\x01\xFF", 3)));
}

TEST(DescriptionEmbeddedLines, SplitAtLineFeedsAndDropTheRest) {
    EXPECT_EQ(splitEmbeddedLines("a\r\nb\n\r\nrest without end"),
              QList<QByteArray>({"a", "b", ""}));
    EXPECT_TRUE(splitEmbeddedLines("no line feed").isEmpty());
}

} // namespace
