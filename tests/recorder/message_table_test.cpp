/*
 * Checks how MessageTable turns message-file bytes into lines and how it falls back to its
 * built-in texts. A parameterised test feeds the same lines through five encodings and four
 * line-end styles into decodeLines and expects them back unchanged. Fixture tests load small files
 * through loadFromFile to check short files, out-of-range indexes and unreadable paths. A last
 * test reads every .mes file in the language folder beside the sources. It checks each file's mark
 * and line count and, for English, that the file equals the built-in table.
 */
#include "platform/error.h"
#include "tallyhour/recorder/message_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Lines with accents, the euro sign, trailing blanks and an empty line.
const QStringList kLines = {QStringLiteral("Êtes-vous sûr ?"), QStringLiteral("Übung € "),
                            QString(), QStringLiteral("Œuvre, çà et là, déjà")};

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    // The encoder converts the whole text in one call and adds no byte-order mark, so the marked
    // cases below write their marks by hand.
    return encoder(text);
}

// Windows-1252 for the characters of kLines: Latin-1 with € at 80 and Œ at 8C.
QByteArray windows1252(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        // Every other character of kLines is below 256, so its code unit is also its Windows-1252
        // byte.
        bytes.append(c == u'€' ? '\x80' : c == u'Œ' ? '\x8C' : static_cast<char>(c.unicode()));
    }
    return bytes;
}

struct EncodingCase {
    const char* name;
    QByteArray (*encode)(const QString& text);
};

// Besides the four UTF forms, the Windows-1252 case shows that unmarked bytes that are not valid
// UTF-8 must still decode with their accents.
const EncodingCase kEncodings[] = {
    {"Utf16LeMark",
     [](const QString& t) { return "\xFF\xFE" + encoded(QStringConverter::Utf16LE, t); }},
    {"Utf16BeMark",
     [](const QString& t) { return "\xFE\xFF" + encoded(QStringConverter::Utf16BE, t); }},
    {"Utf8Mark", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
    {"Utf8WithoutMark", [](const QString& t) { return t.toUtf8(); }},
    // Files made for the Windows code page are not UTF-8; their accents must survive too.
    {"Windows1252WithoutMark", windows1252},
};

struct LineEndCase {
    const char* name;
    const char* end;
    bool finalEnd;
};

// A finalEnd of false checks that a file without a closing line end still yields its last line.
const LineEndCase kLineEnds[] = {
    {"CrLf", "\r\n", true},
    {"Lf", "\n", true},
    {"Cr", "\r", true},
    {"LfNoFinalEnd", "\n", false},
};

class MessageFileEncodingTest
    : public testing::TestWithParam<std::tuple<EncodingCase, LineEndCase>> {};

TEST_P(MessageFileEncodingTest, GivesTheLinesWithTheirAccentsAndBlanks) {
    const auto& [encoding, lineEnd] = GetParam();
    QString text = kLines.join(QLatin1String(lineEnd.end));
    if (lineEnd.finalEnd) {
        text += QLatin1String(lineEnd.end);
    }
    // This also shows that a closing line end adds no empty fifth line and that the empty third
    // line is kept.
    EXPECT_EQ(MessageTable::decodeLines(encoding.encode(text)), kLines);
}

// Combine makes 20 cases, each named by joining the two names, for example Utf8MarkCrLf.
INSTANTIATE_TEST_SUITE_P(Files, MessageFileEncodingTest,
                         testing::Combine(testing::ValuesIn(kEncodings),
                                          testing::ValuesIn(kLineEnds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

class MessageTableTest : public testing::Test {
protected:
    QTemporaryDir dir_;
    MessageTable table_;

    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(MessageTableTest, ShortFileGivesEmptyTextsForTheLinesItLacks) {
    EXPECT_EQ(table_.line(0), "Are you sure ?");
    EXPECT_EQ(table_.line(61), "");
    // A UTF-8 file with two lines, the second ending in a blank after the accent.
    table_.loadFromFile(write("Short.mes", "\xEF\xBB\xBFOui ?\r\nCommencé à \r\n"));
    // The loaded file replaces the whole table, so the count drops to the file's two lines.
    EXPECT_EQ(table_.count(), 2);
    EXPECT_EQ(table_.line(1), "Commencé à ");
    EXPECT_EQ(table_.line(2), "");
    EXPECT_EQ(table_.line(-1), "");
}

TEST_F(MessageTableTest, UnreadableFileThrowsAndKeepsTheTable) {
    // A missing file and a directory both count as unreadable.
    for (const QString& path : {dir_.filePath(QStringLiteral("Missing.mes")), dir_.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(table_.loadFromFile(path), InOutError);
        EXPECT_EQ(table_.line(3), "Daily worktime limit has been reached! Go home...");
    }
}

QString shippedFolder() {
    // The folder is found from this source file's own folder, two levels up, so the result does
    // not depend on the working directory.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
           QStringLiteral("/../../tallyhour/language/");
}

TEST(ShippedMessageFiles, EnglishHoldsTheBuiltInLinesAndEveryFileHoldsEveryLine) {
    const QStringList files = QDir(shippedFolder()).entryList({QStringLiteral("*.mes")});
    ASSERT_TRUE(files.contains(QStringLiteral("English.mes"))) << shippedFolder().toStdString();
    // English plus at least two other languages.
    ASSERT_GE(files.size(), 3);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(shippedFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Marked, so that no machine reads the accents in another charset.
        EXPECT_TRUE(file.peek(3) == "\xEF\xBB\xBF" || file.peek(2) == "\xFF\xFE");
        MessageTable table;
        table.loadFromFile(shippedFolder() + name);
        // Every shipped file has exactly 61 lines, the size of the built-in table.
        EXPECT_EQ(table.count(), 61);
        for (int k = 0; k < 61; ++k) {
            // Line 14 is unused.
            EXPECT_EQ(table.line(k).isEmpty(), k == 14) << "line " << k;
        }
        if (name == QLatin1String("English.mes")) {
            const QStringList& builtIn = MessageTable::builtIn();
            ASSERT_EQ(builtIn.size(), 61);
            for (int k = 0; k < builtIn.size(); ++k) {
                EXPECT_EQ(table.line(k), builtIn[k]) << "line " << k;
            }
        }
    }
}

} // namespace
