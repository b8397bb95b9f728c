#include "platform/error.h"
#include "tallyhour/recorder/language_selection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which forms file the choice applied; a file named "Broken*" cannot be read.
class RecordedForms : public FormsLanguage {
public:
    // Only the file name is kept, so an expectation such as "German.lng" holds whatever folder the
    // path carried.
    QStringList applied;
    void setLanguageFile(const QString& path) override {
        // Lets a test make the forms step fail on purpose, to show what the choice does after a
        // failed read.
        if (path.contains(QLatin1String("Broken"))) {
            throw InOutError("cannot read " + path.toStdString());
        }
        applied.append(QFileInfo(path).fileName());
    }
};

struct ChoiceCase {
    const char* name;
    std::vector<const char*> files; // in the language folder; "../x" lies beside it
    const char* language;           // setting "Language"
    const char* languageMes;        // setting "LanguageMes"
    const char* formsApplied;       // nullptr: the windows keep their texts
    const char* firstMessage;       // line 0 afterwards
};

constexpr const char* kBuiltIn = "Are you sure ?";

// Each key falls back on its own: in FormsAndMessagesChooseApart German.lng is used while the
// absent German.mes gives way to English.mes, and in AbsolutePathIsIgnored the forms fall back to
// English.lng while the messages, finding no English.mes, stay built in.
const ChoiceCase kChoices[] = {
    {"ChosenPair",
     {"English.lng", "English.mes", "German.lng", "German.mes"},
     "German.lng",
     "German.mes",
     "German.lng",
     "German.mes"},
    {"ChosenMissingFallsBackToEnglish",
     {"English.lng", "English.mes"},
     "German.lng",
     "German.mes",
     "English.lng",
     "English.mes"},
    {"NothingChosenTakesEnglish",
     {"English.lng", "English.mes"},
     "",
     "",
     "English.lng",
     "English.mes"},
    {"NoFilesKeepDesignAndBuiltIn", {}, "German.lng", "German.mes", nullptr, kBuiltIn},
    {"FormsAndMessagesChooseApart",
     {"German.lng", "English.mes"},
     "German.lng",
     "German.mes",
     "German.lng",
     "English.mes"},
    {"OnlyMessagesChosen", {"French.mes"}, "", "French.mes", nullptr, "French.mes"},
    // The settings file names files in the language folder only.
    {"PathOutsideTheFolderIsIgnored",
     {"English.lng", "English.mes", "../Outside.lng", "../Outside.mes"},
     "../Outside.lng",
     "../Outside.mes",
     "English.lng",
     "English.mes"},
    {"AbsolutePathIsIgnored",
     {"English.lng"},
     "/etc/passwd",
     "/etc/passwd",
     "English.lng",
     kBuiltIn},
};

class LanguageChoiceTest : public testing::TestWithParam<ChoiceCase> {
protected:
    QTemporaryDir dir_;
    // Declared after dir_, so the temporary folder exists when this path is built; the trailing
    // slash lets file names be appended directly.
    QString folder_ = dir_.filePath(QStringLiteral("program/language")) + u'/';
    Settings settings_{dir_.filePath(QStringLiteral("program/tallyhour.ini")),
                       RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))};
    RecordedForms forms_;
    MessageTable messages_;

    // The language folder lies two levels below the temporary folder, and mkpath creates both.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder_)); }

    // Each message file's line 0 is its own name, so the test sees which one was loaded.
    void place(const QString& name) {
        QFile file(folder_ + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // For "../Outside.mes" the line is "Outside.mes", so loading the file outside the folder
        // would show up as that text rather than "English.mes".
        file.write(QFileInfo(name).fileName().toUtf8() + "\nline 1\n");
    }
};

TEST_P(LanguageChoiceTest, AppliesTheChosenFileElseEnglishElseKeepsTheTexts) {
    const ChoiceCase& c = GetParam();
    for (const char* name : c.files) {
        place(QString::fromLatin1(name));
    }
    settings_.setText(QStringLiteral("Language"), QString::fromLatin1(c.language));
    settings_.setText(QStringLiteral("LanguageMes"), QString::fromLatin1(c.languageMes));

    applyLanguage(folder_, settings_, forms_, messages_);

    // An empty list means setLanguageFile was never called; a single entry means it was called
    // exactly once.
    EXPECT_EQ(forms_.applied,
              c.formsApplied ? QStringList{QString::fromLatin1(c.formsApplied)} : QStringList{});
    EXPECT_EQ(messages_.line(0), QString::fromLatin1(c.firstMessage));
}

// Each instance is named after its case's name field, so those names must be valid test names
// without spaces.
INSTANTIATE_TEST_SUITE_P(Settings, LanguageChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageChoiceTest, UnreadableFormsFileThrowsBeforeTheMessagesChange) {
    place(QStringLiteral("Broken.lng"));
    place(QStringLiteral("English.mes"));
    settings_.setText(QStringLiteral("Language"), QStringLiteral("Broken.lng"));
    EXPECT_THROW(applyLanguage(folder_, settings_, forms_, messages_), InOutError);
    EXPECT_EQ(messages_.line(0), kBuiltIn);
}

TEST_F(LanguageChoiceTest, UnreadableMessageFileThrows) {
    // A folder named German.mes exists but cannot be read as a file, which makes the message file
    // unreadable.
    ASSERT_TRUE(QDir().mkpath(folder_ + QStringLiteral("German.mes")));
    settings_.setText(QStringLiteral("LanguageMes"), QStringLiteral("German.mes"));
    EXPECT_THROW(applyLanguage(folder_, settings_, forms_, messages_), InOutError);
    EXPECT_EQ(messages_.line(0), kBuiltIn);
}

} // namespace
