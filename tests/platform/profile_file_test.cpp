/*
 * Checks ProfileFile, a reader and writer of sectioned key=value settings files, against files set
 * up byte by byte in a temporary folder. The fixture's putFile and fileBytes go around
 * ProfileFile. Each test plants raw bytes, acts only through ProfileFile, then compares the exact
 * bytes on disk. The ValueTyping table pins how stored text becomes an integer or a bool. The
 * other tests pin case-insensitive names, rewrites that keep untouched lines, first-match rules
 * for doubled names, refused names, writes lost without an exception, and all-or-nothing batch
 * writes.
 */
#include "platform/error.h"
#include "platform/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public testing::Test {
protected:
    // Every test uses this one name inside the fixture's own temporary folder, so tests never
    // share a file.
    QString path() const { return folder_.filePath("settings.ini"); }

    // Writes the bytes with no text-mode conversion, so tests can plant CR LF endings, a
    // byte-order mark or non-UTF-8 lines exactly. The QFile closes when it leaves scope, before
    // ProfileFile reads the file.
    void putFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes() const {
        QFile file(path());
        // A missing or unopenable file reads as empty bytes. Tests that must tell a missing file
        // from an empty one check QFile::exists instead.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
};

// One stored text and what it must read as: an integer with the default 5, and a bool with the
// defaults false and true.
struct TypingCase {
    const char* name;
    const char* stored;
    int integer;        // read with the default 5
    bool boolWhenFalse; // read with the default false
    bool boolWhenTrue;  // read with the default true
};

// Lets GoogleTest name a failing case by its name instead of printing the struct's raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTyping : public ProfileFileTest, public testing::WithParamInterface<TypingCase> {};

// A bool follows integer parsing. Text that parses as a number gives true unless it is zero. Text
// that does not parse gives the caller's default, so such rows show 5, false and true.
TEST_P(ValueTyping, ReadsNumbersOrTheDefault) {
    putFile(QByteArray("[Settings]\nValue=") + GetParam().stored + "\n");
    const ProfileFile profile(path());
    EXPECT_EQ(profile.readInteger("Settings", "Value", 5), GetParam().integer);
    EXPECT_EQ(profile.readBool("Settings", "Value", false), GetParam().boolWhenFalse);
    EXPECT_EQ(profile.readBool("Settings", "Value", true), GetParam().boolWhenTrue);
}

// Blanks around a number and a leading sign are accepted, so " 7 " gives 7 and "+3" gives 3.
// Words, trailing letters, fractions, a lone sign, hex, values beyond int and non-ASCII digits all
// fall back to the defaults, so "True" is not read as true.
INSTANTIATE_TEST_SUITE_P(
    StoredTexts, ValueTyping,
    testing::Values(
        TypingCase{"Digits", "7", 7, true, true}, TypingCase{"BlanksAround", " 7 ", 7, true, true},
        TypingCase{"Negative", "-12", -12, true, true}, TypingCase{"PlusSign", "+3", 3, true, true},
        TypingCase{"Zero", "0", 0, false, false}, TypingCase{"TwoIsTrue", "2", 2, true, true},
        TypingCase{"Word", "yes", 5, false, true}, TypingCase{"WordTrue", "True", 5, false, true},
        TypingCase{"Empty", "", 5, false, true},
        TypingCase{"DigitsThenLetters", "12abc", 5, false, true},
        TypingCase{"Fraction", "1.5", 5, false, true}, TypingCase{"SignAlone", "-", 5, false, true},
        TypingCase{"BeyondInt", "99999999999", 5, false, true},
        TypingCase{"HexPrefix", "0x1F", 5, false, true},
        TypingCase{"ArabicIndicDigit", "\xd9\xa3", 5, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFileTest, MissingFileAndKeyGiveTheDefaults) {
    const ProfileFile profile(path());
    EXPECT_EQ(profile.readString("Settings", "Language", "none"), "none");
    EXPECT_EQ(profile.readInteger("Settings", "NewAppTrack", 2), 2);
    EXPECT_TRUE(profile.readBool("Settings", "ConfirmExit", true));
    EXPECT_FALSE(profile.valueExists("Settings", "Language"));
    EXPECT_TRUE(profile.sectionKeys("Settings").isEmpty());
    // Reading a missing file must not create it.
    EXPECT_FALSE(QFile::exists(path()));
}

// Booleans are written as 1 and 0, the first write adds the section header, and characters such as
// & and = pass into the value unchanged.
TEST_F(ProfileFileTest, WritesTypedValuesThatReadBack) {
    ProfileFile profile(path());
    profile.writeInteger("Settings", "DbFrmTop", -177);
    profile.writeBool("Settings", "MinStart", true);
    profile.writeBool("Settings", "AppTrack", false);
    profile.writeString("Settings", "Url", "http://host/?a=b&c=d");
    EXPECT_EQ(fileBytes(),
              "[Settings]\nDbFrmTop=-177\nMinStart=1\nAppTrack=0\nUrl=http://host/?a=b&c=d\n");
    EXPECT_EQ(profile.readInteger("Settings", "DbFrmTop", 0), -177);
    EXPECT_TRUE(profile.readBool("Settings", "MinStart", false));
    EXPECT_FALSE(profile.readBool("Settings", "AppTrack", true));
    EXPECT_EQ(profile.readString("Settings", "Url"), "http://host/?a=b&c=d");
}

// Lookups ignore letter case, but a rewrite keeps the section and key as they are already spelled
// in the file rather than the caller's spelling. Deleting the only key leaves the section header
// in place.
TEST_F(ProfileFileTest, NamesAreCaseInsensitiveAndKeepTheirCaseOnDisk) {
    putFile("[Settings]\nDailyLimit=08:00:00\n");
    ProfileFile profile(path());
    EXPECT_EQ(profile.readString("SETTINGS", "dailylimit"), "08:00:00");
    EXPECT_TRUE(profile.valueExists("settings", "DAILYLIMIT"));
    profile.writeString("settings", "DAILYLIMIT", "09:30:00");
    EXPECT_EQ(fileBytes(), "[Settings]\nDailyLimit=09:30:00\n");
    profile.deleteKey("SeTtInGs", "dailyLIMIT");
    EXPECT_EQ(fileBytes(), "[Settings]\n");
}

// Case folding also covers letters beyond ASCII. The file holds the names as first written.
TEST_F(ProfileFileTest, NamesAreCaseInsensitiveBeyondAscii) {
    ProfileFile profile(path());
    profile.writeString("Überblick", "Größe", "1");
    EXPECT_EQ(profile.readString("ÜBERBLICK", "GRÖßE"), "1");
    EXPECT_EQ(fileBytes(), "[Überblick]\nGröße=1\n");
}

TEST_F(ProfileFileTest, FirstWriteCreatesTheFileAndASecondSectionIsAppended) {
    ProfileFile profile(path());
    profile.writeString("Settings", "Language", "Deutsch.lng");
    profile.writeBool("DbCrypt", "/home/me/default.tly", true);
    // A new section is appended after the existing ones, and a key may contain slashes.
    EXPECT_EQ(fileBytes(), "[Settings]\nLanguage=Deutsch.lng\n[DbCrypt]\n/home/me/default.tly=1\n");
}

TEST_F(ProfileFileTest, RewritingKeepsEveryOtherLineAsItWas) {
    // CR LF endings, a byte-order mark, comments, blank lines, hand-made spacing, a line that is
    // not UTF-8 and a last line without an end.
    const QByteArray original = "\xEF\xBB\xBF; written by hand\r\n"
                                "[Settings]\r\n"
                                "  Language = English.lng\r\n"
                                "Legacy=caf\xE9\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Key=Value";
    putFile(original);
    ProfileFile profile(path());
    // A new key goes after the last key line of its section, before the blank line, and uses the
    // file's own CR LF ending. The unended last line gets an ending before "Added=x" is appended
    // after it.
    profile.writeString("Settings", "MinStart", "1");
    profile.writeString("Other", "Added", "x");
    EXPECT_EQ(fileBytes(), "\xEF\xBB\xBF; written by hand\r\n"
                           "[Settings]\r\n"
                           "  Language = English.lng\r\n"
                           "Legacy=caf\xE9\r\n"
                           "MinStart=1\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "Key=Value\r\n"
                           "Added=x\r\n");
    profile.writeString("Settings", "language", "Deutsch.lng");
    // Replacing a hand-spaced line writes a plain Key=value line with the file's spelling of the
    // key, and the non-UTF-8 neighbour stays byte for byte.
    EXPECT_TRUE(fileBytes().contains("\r\nLanguage=Deutsch.lng\r\nLegacy=caf\xE9\r\n"));
}

TEST_F(ProfileFileTest, AValueIsEverythingAfterTheFirstEqualsSign) {
    // The key is trimmed, so " Key " matches "Key". The value starts right after the first '=' and
    // keeps its blanks on both sides. A line starting with ';' is a comment.
    putFile("[S]\n Key =  two words = here \n;Commented=1\nEmpty=\n");
    const ProfileFile profile(path());
    EXPECT_EQ(profile.readString("S", "Key"), "  two words = here ");
    EXPECT_EQ(profile.readInteger("S", "Key", 4), 4);
    EXPECT_FALSE(profile.valueExists("S", ";Commented"));
    EXPECT_TRUE(profile.valueExists("S", "Empty"));
    // An empty value counts as present and reads as empty, not as the default.
    EXPECT_EQ(profile.readString("S", "Empty", "default"), "");
}

TEST_F(ProfileFileTest, TheFirstOfDoubledSectionsAndKeysCounts) {
    // Only the first section named "s" in any case is searched, and only the first matching key in
    // it is read.
    putFile("[S]\nKey=first\nKey=second\n[s]\nKey=third\nOnlyHere=1\n");
    ProfileFile profile(path());
    EXPECT_EQ(profile.readString("S", "Key"), "first");
    EXPECT_FALSE(profile.valueExists("S", "OnlyHere"));
    EXPECT_EQ(profile.sectionKeys("S"), QStringList{"Key"});
    profile.deleteKey("S", "Key");
    EXPECT_FALSE(profile.valueExists("S", "Key"));
    // Deleting removes every matching key line in the first section, both "first" and "second",
    // and leaves the later [s] section alone.
    EXPECT_EQ(fileBytes(), "[S]\n[s]\nKey=third\nOnlyHere=1\n");
}

TEST_F(ProfileFileTest, KeysOfASectionInFileOrderWithoutComments) {
    // Comments and lines without '=' are skipped. COLUMN1 repeats Column1, so it is listed once,
    // under its first spelling.
    putFile("[Before]\nX=1\n[Columns SizesTASK]\nColumn1=80\n; note\ncolumn0=120\nCOLUMN1=9\n"
            "no equals sign\n[After]\nY=2\n");
    const ProfileFile profile(path());
    EXPECT_EQ(profile.sectionKeys("columns sizestask"), (QStringList{"Column1", "column0"}));
    EXPECT_TRUE(profile.sectionKeys("Missing").isEmpty());
}

TEST_F(ProfileFileTest, DeletingAMissingKeyLeavesTheFileAlone) {
    const QByteArray original = "[S]\r\nKey=1";
    putFile(original);
    ProfileFile profile(path());
    profile.deleteKey("S", "Other");
    profile.deleteKey("Missing", "Key");
    // A delete that matches nothing must not rewrite the file, so the missing last line ending
    // stays missing.
    EXPECT_EQ(fileBytes(), original);
    ProfileFile(folder_.filePath("none.ini")).deleteKey("S", "Key");
    // Deleting from a missing file creates nothing.
    EXPECT_FALSE(QFile::exists(folder_.filePath("none.ini")));
}

TEST_F(ProfileFileTest, EveryReadSeesTheFileAsItIsNow) {
    putFile("[S]\nKey=old\n");
    const ProfileFile profile(path());
    EXPECT_EQ(profile.readString("S", "Key"), "old");
    putFile("[S]\nKey=new\n");
    // Each read opens the file again, so a change made behind the object's back shows at once.
    EXPECT_EQ(profile.readString("S", "Key"), "new");
}

TEST_F(ProfileFileTest, ALineBreakInAValueCannotStartALine) {
    ProfileFile profile(path());
    profile.writeString("A", "Comment", "one\r\n[B]\nInjected=1");
    // Each CR and each LF becomes one blank, which is why "\r\n" gives two blanks. No written line
    // can start with '[' and begin a new section.
    EXPECT_EQ(profile.readString("A", "Comment"), "one  [B] Injected=1");
    EXPECT_FALSE(profile.valueExists("B", "Injected"));
}

TEST_F(ProfileFileTest, NamesTheFileCannotHoldAreNotWritten) {
    putFile("[S]\nKey=1\n");
    ProfileFile profile(path());
    // Refused names: a key containing '=' or a line break, a key of only blanks, a key starting
    // with ';', and a section name containing ']'. Each call writes nothing, as the unchanged file
    // shows.
    profile.writeString("S", "a=b", "1");
    profile.writeString("S", "two\nlines", "1");
    profile.writeString("S", "   ", "1");
    profile.writeString("S", ";comment", "1");
    profile.writeString("S]x", "Key", "1");
    EXPECT_EQ(fileBytes(), "[S]\nKey=1\n");
}

TEST_F(ProfileFileTest, AWriteThatCannotBeDoneIsLostSilently) {
    ProfileFile inMissingFolder(folder_.filePath("missing/settings.ini"));
    // A write into a folder that does not exist throws nothing and makes no file.
    EXPECT_NO_THROW(inMissingFolder.writeString("S", "Key", "1"));
    EXPECT_FALSE(QFile::exists(inMissingFolder.path()));

    // A file that exists but cannot be read is never replaced by a write.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("settings.ini"));
    // A folder stands where the file should be. The write must leave it, and reads give the
    // default.
    ProfileFile unreadable(path());
    EXPECT_NO_THROW(unreadable.writeString("S", "Key", "1"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(unreadable.readString("S", "Key", "default"), "default");
}

TEST_F(ProfileFileTest, SeveralValuesAreWrittenAllOrNone) {
    putFile("[S]\nKey=1\n");
    ProfileFile profile(path());
    // All entries go into one rewrite, applied in order. The third entry matches the first in any
    // case, so Key ends as 3 under the file's spelling, and the line break in "a\nb" becomes a
    // blank.
    profile.writeStringsOrThrow({{"S", "Key", "2"}, {"T", "New", "a\nb"}, {"s", "key", "3"}});
    EXPECT_EQ(fileBytes(), "[S]\nKey=3\n[T]\nNew=a b\n");

    // One refused name makes the whole batch throw InOutError, and the valid first entry is not
    // written either.
    EXPECT_THROW(profile.writeStringsOrThrow({{"S", "Key", "4"}, {"S", "a=b", "5"}}), InOutError);
    EXPECT_EQ(fileBytes(), "[S]\nKey=3\n[T]\nNew=a b\n");
}

} // namespace
