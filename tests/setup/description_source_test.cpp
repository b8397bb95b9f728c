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

#include <sys/stat.h>

namespace {

// ---- the preference rules ----

struct SourceCase {
    const char* name;
    DescriptionSourceFacts facts;
    // What the key-reading callback returns whenever it is called.
    bool builderKey;
    DescriptionSource expected;
    bool keyRead; // whether the choice had to read the builder key
};

// Fills the facts in the order file, embedded, flag file, patch stub. The table passes 1 and 0,
// which convert to bool.
DescriptionSourceFacts facts(bool file, bool embedded, bool flag, bool patchStub) {
    return {file, embedded, flag, patchStub};
}

class SourcePreference : public testing::TestWithParam<SourceCase> {};

// The key reader is passed as a callable, so the choice can skip the lookup. The counter requires
// exactly one call when the case needs the key and none otherwise, so a repeated lookup also
// fails.
TEST_P(SourcePreference, ChoosesTheSourceReadingTheKeyOnlyWhenItMatters) {
    int keyReads = 0;
    const bool key = GetParam().builderKey;
    EXPECT_EQ(chooseDescriptionSource(GetParam().facts,
                                      [&] {
                                          ++keyReads;
                                          return key;
                                      }),
              GetParam().expected);
    EXPECT_EQ(keyReads, GetParam().keyRead ? 1 : 0);
}

using S = DescriptionSource;
// Read together, the rows give the rule. With no file, the payload is used unless the run is a
// patch stub, and the key is never read. A file alone is taken at once when the flag file exists,
// otherwise only with the key, and a patch stub stands in for neither. With both present, a patch
// stub picks the file without reading the key; otherwise the key picks the file and its absence
// the payload, even with the flag file.
INSTANTIATE_TEST_SUITE_P(
    Rules, SourcePreference,
    testing::Values(
        // facts: file, embedded, flag file, /PS; then the builder key
        SourceCase{"BothWithoutBuilderResourceWins", facts(1, 1, 0, 0), false, S::Embedded, true},
        SourceCase{"BothWithFlagFileResourceStillWins", facts(1, 1, 1, 0), false, S::Embedded,
                   true},
        SourceCase{"BothWithBuilderKeyFileWins", facts(1, 1, 0, 0), true, S::File, true},
        SourceCase{"BothWithPatchStubFileWins", facts(1, 1, 0, 1), false, S::File, false},
        SourceCase{"OnlyFileNeedsKeyOrFlag", facts(1, 0, 0, 0), false, S::None, true},
        SourceCase{"OnlyFileWithFlag", facts(1, 0, 1, 0), false, S::File, false},
        SourceCase{"OnlyFileWithKey", facts(1, 0, 0, 0), true, S::File, true},
        SourceCase{"OnlyFileWithPatchStubAlone", facts(1, 0, 0, 1), false, S::None, true},
        SourceCase{"OnlyResource", facts(0, 1, 0, 0), false, S::Embedded, false},
        SourceCase{"OnlyResourceWithKey", facts(0, 1, 1, 0), true, S::Embedded, false},
        SourceCase{"OnlyResourceWithPatchStub", facts(0, 1, 0, 1), false, S::None, false},
        SourceCase{"Nothing", facts(0, 0, 1, 0), true, S::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- loading from a sandbox: source folder, program file, registry ----

const QByteArray kFileDescription = "<PROGRAMINFO>\r\nNAME:FromFile\r\n</PROGRAMINFO>\r\n";
// The file form uses CR LF line ends and the payload bare LF. Both loaded results hold the NAME
// line second, which is the line loadedName compares.
const QByteArray kEmbeddedDescription = "<PROGRAMINFO>\nNAME:FromPayload\n</PROGRAMINFO>\n";

class DescriptionLoad : public testing::Test {
protected:
    // Each test starts with an empty source folder and a program file without a payload, so
    // neither form of description exists until the test writes one.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("source"));
        request_.sourceFolder = dir_.filePath(QStringLiteral("source"));
        request_.programFile = dir_.filePath(QStringLiteral("setup"));
        writeProgram(false);
    }

    // Truncates, so writing a name again replaces what an earlier step put there.
    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void writeSource(const QString& name, const QByteArray& bytes) {
        write(QDir(request_.sourceFolder).filePath(name), bytes);
    }
    // Also truncates, so writeProgram(false) after writeProgram(true) removes the payload again.
    // With a description, writePayload appends it after the placeholder bytes under the
    // description payload id.
    void writeProgram(bool withDescription, const QByteArray& embedded = kEmbeddedDescription) {
        QFile file(request_.programFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x7F"
                   "ELF pretend program");
        if (withDescription)
            writePayload(file, {{payload_id::description, embedded}});
    }
    // Creating the key without any values is enough for the tests below to count the builder as
    // installed.
    void installBuilder() {
        registry_.createKey(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Ostrel Setup"));
    }
    QStringList load() { return loadSetupDescription(request_, registry_); }
    // Gives an empty string when fewer than two lines were loaded, so a short result fails as a
    // mismatch instead of indexing out of range.
    QString loadedName() {
        const QStringList lines = load();
        return lines.size() > 1 ? lines.at(1) : QString();
    }

    // Declared before registry_ because members are built in declaration order and the registry's
    // hive paths come from this folder. The hive files themselves do not exist until a test writes
    // one.
    QTemporaryDir dir_;
    DescriptionRequest request_;
    RegistryStore registry_{RegistryHivePaths{dir_.filePath(QStringLiteral("root/machine.reg")),
                                              dir_.filePath(QStringLiteral("root/users.reg")),
                                              dir_.filePath(QStringLiteral("home/user.reg"))}};
};

// No flag file is written here. The file wins first through the patch stub alone, then, with the
// stub cleared again, through the builder key alone.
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
    // The file name is matched regardless of case. Without a flag file or builder key the file
    // alone is not read, and an empty flag file is enough to allow it.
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
    // The loaded list begins with an empty line before the deciphered ones.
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
    // No builder key yet, so no copy appears even though writeDecipheredCopy is set.
    load();
    EXPECT_FALSE(QFile::exists(copy));
    installBuilder();
    load();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each loaded line, the leading empty one included, is written followed by a line feed.
    EXPECT_EQ(file.readAll(), QByteArray("\nNAME:Secret\n"));
}

// The copy is a diagnostic aid: when it cannot be written, the run still reads its description.
TEST_F(DescriptionLoad, DecipheredCopyThatCannotBeWrittenKeepsTheRunGoing) {
    const CipherSettings& settings = builtInCipherSettings();
    writeProgram(true, joinEmbeddedLines(encipherDescription({"NAME:Secret"}, settings)));
    request_.writeDecipheredCopy = true;
    installBuilder();
    // A folder under the copy's name makes the copy unwritable while the payload stays intact.
    ASSERT_TRUE(QDir(request_.sourceFolder).mkdir(QStringLiteral("Ostrelset-noenc.dat")));
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:Secret"));
}

TEST_F(DescriptionLoad, DamagedPayloadIsUnreadable) {
    writeProgram(true);
    QFile file(request_.programFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 16); // the payload size field of the trailer
    // Eight 0x7F bytes read as a size far beyond the file, whatever the byte order. The file keeps
    // its length, so the trailer no longer describes a payload that fits.
    file.write(QByteArray(8, '\x7F'));
    file.close();
    EXPECT_THROW(load(), DescriptionUnreadable);
}

// The machine hive is the builder's to read: one that cannot be read is a machine without the
// builder, whose runs read their own description.
TEST_F(DescriptionLoad, BrokenMachineHiveCountsAsNoBuilderKey) {
    // Garbage in the machine hive must not end the run. The payload is read, and a file next to it
    // does not displace it, since no key can be read. With the payload removed and no flag file,
    // the file alone is unreadable.
    QDir(dir_.path()).mkpath(QStringLiteral("root"));
    write(dir_.filePath(QStringLiteral("root/machine.reg")), "not a registry file");
    writeProgram(true);
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromPayload"));
    writeSource(QStringLiteral("Ostrelset.dat"), kFileDescription);
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromPayload"));
    writeProgram(false);
    EXPECT_THROW(load(), DescriptionUnreadable);
}

// ---- names that are not regular files ----

struct NotAFileCase {
    const char* name;
    void (*make)(const QString& sourceFolder);
};

// GoogleTest prints a parameter with PrintTo when a case fails; without this function the struct
// would be shown as raw bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) {
    *os << c.name;
}

void makeFifo(const QString& path) {
    // Creates the FIFO without opening it, since opening one for reading waits for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

class DescriptionNotAFile : public DescriptionLoad,
                            public testing::WithParamInterface<NotAFileCase> {};

// A FIFO would keep the run waiting for a writer: it is no description, however it is named.
TEST_P(DescriptionNotAFile, IsNotFound) {
    GetParam().make(request_.sourceFolder);
    // The name lookup already gives an empty result. Loading with a flag file present then ends
    // with DescriptionUnreadable instead of waiting on the FIFO or reading the device.
    EXPECT_EQ(findFileIgnoringCase(request_.sourceFolder, QStringLiteral("Ostrelset.dat")),
              QString());
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    EXPECT_THROW(load(), DescriptionUnreadable);
}

// Covers a FIFO under the exact name and under another case, symbolic links to a FIFO and to a
// character device, and a folder bearing the description name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DescriptionNotAFile,
    testing::Values(
        NotAFileCase{
            "Fifo",
            [](const QString& folder) { makeFifo(folder + QStringLiteral("/Ostrelset.dat")); }},
        NotAFileCase{
            "FifoInAnotherCase",
            [](const QString& folder) { makeFifo(folder + QStringLiteral("/OSTRELSET.dat")); }},
        NotAFileCase{"LinkToAFifo",
                     [](const QString& folder) {
                         makeFifo(folder + QStringLiteral("/pipe"));
                         ASSERT_TRUE(QFile::link(folder + QStringLiteral("/pipe"),
                                                 folder + QStringLiteral("/ostrelset.dat")));
                     }},
        NotAFileCase{"LinkToADevice",
                     [](const QString& folder) {
                         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"),
                                                 folder + QStringLiteral("/Ostrelset.dat")));
                     }},
        NotAFileCase{"Folder",
                     [](const QString& folder) {
                         ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Ostrelset.DAT")));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: a symbolic link under an upper-case name that leads to a
// regular file is followed and read.
TEST_F(DescriptionLoad, LinkToAFileInAnotherCaseIsRead) {
    write(dir_.filePath(QStringLiteral("elsewhere.dat")), kFileDescription);
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("elsewhere.dat")),
                            QDir(request_.sourceFolder).filePath(QStringLiteral("OSTRELSET.DAT"))));
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    EXPECT_EQ(loadedName(), QStringLiteral("NAME:FromFile"));
}

// ---- bad input of the file form ----

struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

// Each line is the four bytes a, b, CR, LF, so count lines take four times count bytes. Below,
// 32767 lines are accepted and 32768 rejected.
QByteArray manyLines(int count) {
    QByteArray bytes;
    bytes.reserve(count * 4);
    for (int i = 0; i < count; ++i)
        bytes.append("ab\r\n");
    return bytes;
}

// Each line holds the longest allowed content plus CR LF. With count equal to kMaxDescriptionBytes
// / kMaxDescriptionLineBytes + 1, the content alone exceeds the total limit: were the limits 10
// and 3, four lines of 3 bytes would give 12.
QByteArray manyLongLines(qsizetype count) {
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes.append(QByteArray(kMaxDescriptionLineBytes, 'x')).append("\r\n");
    return bytes;
}

class BadDescriptionFile : public DescriptionLoad,
                           public testing::WithParamInterface<BadFileCase> {};

// Both forms must reject the same bytes: first as the source file with a flag file, then, with the
// file removed, as the program's payload.
TEST_P(BadDescriptionFile, IsUnreadable) {
    writeSource(QStringLiteral("Ostrelset.dat"), GetParam().bytes);
    writeSource(QStringLiteral("bp-ostrelsetflag.dat"), {});
    EXPECT_THROW(load(), DescriptionUnreadable);
    // The same bytes as the payload of the program.
    QFile::remove(QDir(request_.sourceFolder).filePath(QStringLiteral("Ostrelset.dat")));
    writeProgram(true, GetParam().bytes);
    EXPECT_THROW(load(), DescriptionUnreadable);
}

// The long-line case is one byte over the 65536-byte line accepted below. The last case has the
// cipher marker line followed by a line that is not base64.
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
    // One 65536-byte line with no line end is still read as a line, unlike the embedded form,
    // which drops an unterminated rest.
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
    // A CR before LF is removed, and the CR LF right after b and its LF gives an empty line. The
    // text after the last LF is lost, and text with no LF gives no lines.
    EXPECT_EQ(splitEmbeddedLines("a\r\nb\n\r\nrest without end"),
              QList<QByteArray>({"a", "b", ""}));
    EXPECT_TRUE(splitEmbeddedLines("no line feed").isEmpty());
}

} // namespace
