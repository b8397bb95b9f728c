// Choosing the language at start and the shipped forms language files.
#include "tests/windows/window_fixture.h"

#include "platform/profile_file.h"
#include "tallyhour/windows/mesfrm.h"
#include "ui/language_file.h"
#include "ui/resource_strings.h"
#include "ui/window_texts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QToolButton>

#include <string>

namespace {

// The folder is found from this source file's own path, so the tests read the language files kept
// with the sources; a relative __FILE__ is resolved against the working folder by absolutePath.
QString shippedFolder() {
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
           QStringLiteral("/../../tallyhour/language/");
}

LanguageFile shipped(const QString& name) {
    return LanguageFile::load(shippedFolder() + name);
}

class LanguageStartTest : public WindowFixture {
protected:
    // Each test starts with an empty language folder, so only the files it ships with ship() are
    // there when create() runs.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("language"))));
    }
    void ship(const QString& name) {
        // QFile::copy fails when the target exists, so a name can be shipped only once per test.
        ASSERT_TRUE(QFile::copy(shippedFolder() + name, path(QStringLiteral("language/") + name)))
            << name.toStdString();
    }
    // Writes both choices into the Settings section of tallyhour.ini, which has to happen before
    // create() reads them.
    void choose(const QString& language, const QString& messages) {
        ProfileFile ini(path(QStringLiteral("tallyhour.ini")));
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"), language);
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("LanguageMes"), messages);
    }
};

// With the German pair chosen, texts of shown and never-shown windows, the first message line and
// a resource string must all read in German, with no error at start.
TEST_F(LanguageStartTest, GermanTranslatesEveryWindowTheMessagesAndTheButtons) {
    for (const char* name : {"English.lng", "English.mes", "German.lng", "German.mes"}) {
        ship(QString::fromLatin1(name));
    }
    choose(QStringLiteral("German.lng"), QStringLiteral("German.mes"));
    Tmainfrm& w = create();

    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(windows.lngmanager.language(), "German");
    // What a German reader sees, written out here apart from the file reader under test.
    struct Shown {
        QString text;
        const char* expected;
    };
    const Shown shown[] = {
        {w.findChild<QLabel*>(QStringLiteral("runlbl"))->text(),
         "Im laufenden Durchgang gezählte Zeit"},
        {control<QToolButton>("stopbtn")->toolTip(),
         "Die Zählung wird beendet, der Eintrag gespeichert und der Zähler zurückgesetzt! "
         "Verwenden Sie diese Option, wenn Sie die laufende Berechnung abschließen möchten. "
         "Bitte mit Bedacht verwenden!"},
        {control<QAction>("BacktoNormalMode1")->text(), "Fenster wiederherstellen"},
        {control<QToolButton>("settingsbtn")->text(), "Einstellungen"},
        // Windows that have not been shown.
        {windows.settingsfrm->windowTitle(), "Einstellungen"},
        {windows.mesfrm->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
         "Die tägliche Arbeitszeitgrenze ist erreicht! Ab nach Hause ..."},
        {windows.holidayfrm->windowTitle(), "Feiertag - Urlaub eintragen"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(s.text, QString::fromUtf8(s.expected));
    }
    EXPECT_EQ(core->messages().line(0), "Sind Sie sicher?");
    EXPECT_EQ(resourceText(resource::No), "&Nein");
    // The version appended after the language was chosen stays.
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" v" EMBEDDED_FILE_VERSION)))
        << w.windowTitle().toStdString();
}

// Chosen files that do not exist fall back to the shipped English pair, with no error shown.
TEST_F(LanguageStartTest, MissingChosenFilesFallBackToEnglish) {
    for (const char* name : {"English.lng", "English.mes"}) {
        ship(QString::fromLatin1(name));
    }
    choose(QStringLiteral("Klingon.lng"), QStringLiteral("Klingon.mes"));
    create();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(windows.lngmanager.language(), "English");
    EXPECT_EQ(core->messages().line(0), "Are you sure ?");
    EXPECT_FALSE(core->messages().line(59).isEmpty()) << "English.mes was not loaded";
}

// With an empty language folder the language name stays empty and the windows, the message table
// and the resource strings keep their built-in texts.
TEST_F(LanguageStartTest, WithoutLanguageFilesTheDesignTextsAndBuiltInTableStay) {
    choose(QStringLiteral("German.lng"), QStringLiteral("German.mes"));
    create();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(windows.lngmanager.language(), "");
    EXPECT_EQ(control<QToolButton>("pausebtn")->text(), "Pause");
    EXPECT_EQ(windows.stopperfrm->windowTitle(), "Stop Watch");
    EXPECT_EQ(core->messages().line(0), "Are you sure ?");
    EXPECT_EQ(core->messages().line(60), MessageTable::builtIn()[60]);
    EXPECT_EQ(resourceText(resource::Yes), "&Yes");
}

// English.mes is shipped with one extra line and the chosen language file is a folder, which
// reading fails on; the single InOutError ends the start log at the language step, and the later
// checks find the extra message line gone, the design texts kept and the stop watch window still
// built.
TEST_F(LanguageStartTest, UnreadableChosenFileEndsTheCreationStepsWithTheErrorBox) {
    ship(QStringLiteral("English.mes"));
    {
        // A line past the built-in table tells the file's lines from the built-in ones.
        QFile shipped(path(QStringLiteral("language/English.mes")));
        ASSERT_TRUE(shipped.open(QIODevice::Append));
        shipped.write("Loaded from the file\n");
    }
    // A folder by the chosen name exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("language/Broken.lng"))));
    choose(QStringLiteral("Broken.lng"), QString());
    create();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(QStringLiteral("InOutError: ")))
        << prompts.errors[0].toStdString();
    EXPECT_TRUE(core->startLog().lines().last().startsWith(QStringLiteral("language.set --> ")));
    // The steps after it are undone, the message file included, and the program goes on.
    EXPECT_EQ(core->messages().line(61), "");
    EXPECT_EQ(control<QToolButton>("pausebtn")->text(), "Pause");
    EXPECT_NE(windows.stopperfrm, nullptr);
}

// A named malformed language file, whose bytes come from a function called when the case runs.
struct BadFile {
    const char* name;
    QByteArray (*bytes)();
};

// The beginning of the shipped German file, cut in the middle of a line.
QByteArray truncatedGerman() {
    // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's ASSERT macros return and need a void
    // function.
    QFile file(shippedFolder() + QStringLiteral("German.lng"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype cut = bytes.indexOf("stopbtn.Caption=");
    // Keeps everything up to the 16 characters of stopbtn.Caption= plus two bytes of its value, so
    // the file ends mid-line.
    return bytes.left(cut + 18);
}

class BadLanguageFileTest : public LanguageStartTest,
                            public testing::WithParamInterface<BadFile> {};

// Whatever the file holds, start shows no error, the language takes the file's base name, the
// start log runs past the language step, and texts the file lacks keep their design values in
// shown and unshown windows.
TEST_P(BadLanguageFileTest, NeverStopsTheProgramAndKeepsTheDesignTextsItLacks) {
    QFile file(path(QStringLiteral("language/Bad.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes());
    file.close();
    choose(QStringLiteral("Bad.lng"), QString());
    create();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(windows.lngmanager.language(), "Bad");
    EXPECT_TRUE(core->startLog().lines().last().startsWith(QStringLiteral("logs.first.save --> ")));
    EXPECT_EQ(control<QToolButton>("exitbtn")->text(), "Exit");
    EXPECT_EQ(windows.aboutfrm->windowTitle(), "About");
}

// The cases: an empty file, a German file cut short, keys for unknown controls, properties,
// windows and resource strings plus a line without =, and two raw byte sequences whose explicit
// lengths keep their zero bytes.
const BadFile kBadFiles[] = {
    {"Empty", [] { return QByteArray(); }},
    {"Truncated", truncatedGerman},
    {"UnknownKeys",
     [] {
         return QByteArray("[mainfrm]\nnosuchbtn.Caption=x\npausebtn.Colour=red\nexitbtn\n"
                           "[nosuchfrm]\nCaption=y\n[ResourceStrings]\nSNothing_9=z\n");
     }},
    {"Binary", [] { return QByteArray("\x00\xFF\x13[\x80\n=\xFE\x01", 10); }},
    {"OddUtf16", [] { return QByteArray("\xFF\xFE[\0m\0a", 7); }},
};

INSTANTIATE_TEST_SUITE_P(Files, BadLanguageFileTest, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting without a chosen language, switching to German then French leaves the French texts; a
// partial file then changes only exit's caption, and every other text, the database title and
// resource strings included, returns to its design value rather than keeping French.
TEST_F(LanguageStartTest, SwitchingLanguagesRestoresDesignTextsTheNewFileLacks) {
    for (const char* name : {"English.lng", "German.lng", "French.lng"}) {
        ship(QString::fromLatin1(name));
    }
    create();
    TranslationManager& manager = windows.lngmanager;

    manager.setLanguageFile(path(QStringLiteral("language/German.lng")));
    manager.setLanguageFile(path(QStringLiteral("language/French.lng")));
    EXPECT_EQ(control<QToolButton>("exitbtn")->text(), "Quitter");
    EXPECT_EQ(windows.dbfrm->windowTitle(), QString::fromUtf8("Base de données"));
    EXPECT_EQ(resourceText(resource::Yes), "&Oui");

    writeFile(QStringLiteral("language/Partial.lng"), "[mainfrm]\nexitbtn.Caption=Quitter!\n");
    manager.setLanguageFile(path(QStringLiteral("language/Partial.lng")));
    EXPECT_EQ(control<QToolButton>("exitbtn")->text(), "Quitter!");
    EXPECT_EQ(control<QToolButton>("stopbtn")->text(), "Stop");
    EXPECT_EQ(windows.dbfrm->windowTitle(), "Database");
    EXPECT_EQ(resourceText(resource::Yes), "&Yes");
}

// Every text that the windows are built with must have its key in every shipped language file,
// so that a window or control added later cannot go untranslated. The keys are the translation
// manager's own.
class ShippedLanguageTest : public LanguageStartTest,
                            public testing::WithParamInterface<const char*> {};

// For each shipped file the manager must report no untranslated key after loading it, and the file
// read on its own must hold a [ResourceStrings] entry for every resource string's key.
TEST_P(ShippedLanguageTest, TranslatesEveryTextOfEveryWindowAndEveryResourceString) {
    const QString name = QString::fromLatin1(GetParam()) + QStringLiteral(".lng");
    ship(name);
    choose(name, QString());
    create();
    ASSERT_EQ(windows.lngmanager.language(), GetParam());
    const QStringList missing = windows.lngmanager.untranslatedKeys();
    EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << " lacks:\n"
                                   << missing.join(u'\n').toStdString();

    const LanguageFile file = shipped(name);
    for (const ResourceString& string : allResourceStrings()) {
        EXPECT_TRUE(file.value(QStringLiteral("ResourceStrings"), resourceKey(string)))
            << name.toStdString() << " lacks [ResourceStrings] "
            << resourceKey(string).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageTest, testing::Values("English", "German", "French"),
                         [](const auto& info) { return std::string(info.param); });

// A text on an object without a name, or two objects of one window sharing a name, would escape
// the language files or get each other's translation.
TEST_F(LanguageStartTest, EveryTextOfEveryWindowHasAKeyOfItsOwn) {
    // Each window needs an object name to serve as its section; among texts that count as
    // translatable, each needs a key and no two may share one within a window, a repeat being
    // reported at its second occurrence.
    create();
    for (QWidget* window : windows.all()) {
        const QString section = window->objectName();
        ASSERT_FALSE(section.isEmpty()) << window->metaObject()->className();
        QSet<QString> keys;
        for (const WindowText& text : windowTexts(window)) {
            const QString shown = text.read();
            if (!isTranslatable(shown)) {
                continue;
            }
            EXPECT_FALSE(text.key.isEmpty())
                << section.toStdString() << ": " << text.owner.toStdString() << " shows \""
                << shown.toStdString() << "\" but has no objectName to translate it by";
            EXPECT_FALSE(keys.contains(text.key))
                << section.toStdString() << ": two texts share the key " << text.key.toStdString();
            keys.insert(text.key);
        }
    }
}

} // namespace
