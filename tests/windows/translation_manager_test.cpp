// The translation manager on a window with every kind of control that later windows use.
#include "platform/error.h"
#include "ui/language_file.h"
#include "ui/resource_strings.h"
#include "ui/translation_manager.h"
#include "ui/window_texts.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Sets the object name and returns the same pointer, so a member initializer can create, name and
// keep a control in one expression; the name is the key the language file uses for that control.
template <class W> W* named(W* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A window built the way later windows will be.
struct SampleWindow : QDialog {
    // Members are initialised in declaration order, so mode exists before the radio buttons that
    // take it as parent, and general exists before comment.
    QLabel* title = named(new QLabel(QStringLiteral("Daily hours"), this), "titlelbl");
    QLabel* value = named(new QLabel(QStringLiteral("n/a"), this), "valuelbl");
    QPushButton* ok = named(new QPushButton(QStringLiteral("OK"), this), "okbtn");
    QComboBox* kind = named(new QComboBox(this), "kind");
    QGroupBox* mode = named(new QGroupBox(QStringLiteral("Mode"), this), "mode");
    // The radio buttons have no object name; the tests expect them to be translated through the
    // group box's mode.Items(0) and mode.Items(1) entries, in their order.
    QRadioButton* daily = new QRadioButton(QStringLiteral("Daily"), mode);
    QRadioButton* weekly = new QRadioButton(QStringLiteral("Weekly"), mode);
    QTableView* grid = named(new QTableView(this), "grid");
    // This is a member and not a child: grid holds only a pointer to it. It starts with zero rows
    // and two columns, whose headers the grid.Columns(n).Header entries address.
    QStandardItemModel model{0, 2};
    QTabWidget* pages = named(new QTabWidget(this), "pages");
    // It is created without a parent; addTab in the constructor reparents it into the tab widget.
    QWidget* general = named(new QWidget, "generalpage");
    QLineEdit* comment = named(new QLineEdit(general), "comment");
    QMenu* popup = named(new QMenu(QStringLiteral("Records"), this), "popup");
    // addAction returns an action owned by the menu; the name Delete1 is what the file's
    // Delete1.Caption and Delete1.Hint keys point at.
    QAction* remove = named(popup->addAction(QStringLiteral("Delete")), "Delete1");

    // samplefrm is the section name. The file writes it as [SAMPLEFRM] and OKBTN.hint, so the
    // tests depend on sections and keys matching without regard to case.
    SampleWindow() {
        setObjectName(QStringLiteral("samplefrm"));
        setWindowTitle(QStringLiteral("Sample"));
        ok->setToolTip(QStringLiteral("Close the window"));
        kind->addItems({QStringLiteral("Work"), QStringLiteral("Not work")});
        model.setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Hours")});
        grid->setModel(&model);
        pages->addTab(general, QStringLiteral("General"));
        comment->setPlaceholderText(QStringLiteral("Type a comment"));
        remove->setToolTip(QStringLiteral("Delete the selected row"));
    }

    // Every translatable text, in the order of kFrench below.
    QStringList texts() const {
        // The combo box's items are joined with '|' into one entry, so the list always has fifteen
        // entries and compares directly against kDesign and kFrench.
        return {windowTitle(),
                title->text(),
                ok->text(),
                ok->toolTip(),
                kind->itemText(0) + u'|' + kind->itemText(1),
                mode->title(),
                daily->text(),
                weekly->text(),
                model.headerData(0, Qt::Horizontal).toString(),
                model.headerData(1, Qt::Horizontal).toString(),
                pages->tabText(0),
                comment->placeholderText(),
                popup->title(),
                remove->text(),
                remove->toolTip()};
    }
};

// This is what texts() returns right after construction, in the same order.
const QStringList kDesign = {"Sample",
                             "Daily hours",
                             "OK",
                             "Close the window",
                             "Work|Not work",
                             "Mode",
                             "Daily",
                             "Weekly",
                             "Date",
                             "Hours",
                             "General",
                             "Type a comment",
                             "Records",
                             "Delete",
                             "Delete the selected row"};

// One entry for each kind of key: a bare Caption for the window title, Caption, Hint (written in
// upper case), Items as a quoted list, indexed Items, Columns(n).Header, TextHint, a page's
// Caption, a menu Caption, and a resource string; valuelbl.Caption checks texts the program has
// changed.
const char* const kFrenchFile = R"(; every kind of key
[SAMPLEFRM]
Caption=Exemple
titlelbl.Caption=Heures du jour
okbtn.Caption=D'accord
OKBTN.hint=Fermer la fenêtre
kind.Items='Travail', 'Hors travail'
mode.Caption=Mode
mode.Items(0)=Quotidien
mode.Items(1)=Hebdomadaire
grid.Columns(0).Header=Date
grid.Columns(1).Header=Heures
generalpage.Caption=Général
comment.TextHint=Saisir un commentaire
popup.Caption=Saisies
Delete1.Caption=Supprimer
Delete1.Hint=Supprimer la ligne choisie
valuelbl.Caption=n/d
[ResourceStrings]
SMsgDlgYes_101=&Oui
)";

// Mode and Date are the same in both languages, so those two checks pass whether or not they are
// translated.
const QStringList kFrench = {"Exemple",
                             "Heures du jour",
                             "D'accord",
                             "Fermer la fenêtre",
                             "Travail|Hors travail",
                             "Mode",
                             "Quotidien",
                             "Hebdomadaire",
                             "Date",
                             "Heures",
                             "Général",
                             "Saisir un commentaire",
                             "Saisies",
                             "Supprimer",
                             "Supprimer la ligne choisie"};

// Each test gets a fresh folder, window and manager. manager_ is declared last, so it is destroyed
// before the window it may still hold.
class TranslationManagerTest : public testing::Test {
protected:
    QTemporaryDir dir_;
    std::unique_ptr<SampleWindow> window_ = std::make_unique<SampleWindow>();
    TranslationManager manager_;

    // Resource strings live in free functions that outlast the fixture, so the French "&Oui" is
    // cleared here and cannot leak into the next test.
    void TearDown() override { setResourceTranslations({}); }

    // This uses EXPECT rather than ASSERT because ASSERT cannot return from a function that
    // returns a value. The QFile closes at the end of the scope, so the content is on disk before
    // the manager reads it.
    QString file(const char* name, const QByteArray& content) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

// The window is attached before any file is chosen, so the manager records the design texts first.
TEST_F(TranslationManagerTest, TranslatesEveryKindOfControlAndRestoresTheDesignTexts) {
    manager_.attach(window_.get());
    ASSERT_EQ(window_->texts(), kDesign);

    // The same content with a UTF-8 byte order mark in front; the language name is taken from the
    // file name.
    manager_.setLanguageFile(file("French.lng", QByteArray("\xEF\xBB\xBF") + kFrenchFile));
    EXPECT_EQ(manager_.language(), "French");
    EXPECT_EQ(window_->texts(), kFrench);
    EXPECT_EQ(window_->value->text(), "n/d");
    EXPECT_EQ(resourceText(resource::Yes), "&Oui");
    // No has no entry in the file, so it keeps its English text while Yes is translated.
    EXPECT_EQ(resourceText(resource::No), "&No");

    // An empty file has no entries, so every control goes back to the design text recorded at
    // attach, and Yes goes back to "&Yes".
    manager_.setLanguageFile(file("Empty.lng", ""));
    EXPECT_EQ(window_->texts(), kDesign);
    EXPECT_EQ(resourceText(resource::Yes), "&Yes");
}

// A window attached after the choice gets the current language, and attaching the same window
// again leaves it translated.
TEST_F(TranslationManagerTest, WindowAttachedAfterTheChoiceTakesTheCurrentLanguage) {
    manager_.setLanguageFile(file("French.lng", kFrenchFile));
    manager_.attach(window_.get());
    EXPECT_EQ(window_->texts(), kFrench);
    manager_.attach(window_.get());
    EXPECT_EQ(window_->texts(), kFrench);
}

// The value label and the title are changed after attach, so they differ from their recorded
// design texts; they stay as set even though the file has entries for them.
TEST_F(TranslationManagerTest, TextsTheProgramChangedAreLeftAlone) {
    manager_.attach(window_.get());
    window_->value->setText(QStringLiteral("8 hours"));
    window_->setWindowTitle(QStringLiteral("Sample - 2026"));
    manager_.setLanguageFile(file("French.lng", kFrenchFile));
    EXPECT_EQ(window_->value->text(), "8 hours");
    EXPECT_EQ(window_->windowTitle(), "Sample - 2026");
    EXPECT_EQ(window_->title->text(), "Heures du jour");
}

// The file's list has one item and the combo box has two, so the list is not applied; the second
// file's list does not parse and is not applied either.
TEST_F(TranslationManagerTest, ListWithAnotherNumberOfItemsIsNotApplied) {
    manager_.attach(window_.get());
    manager_.setLanguageFile(file("Bad.lng", "[samplefrm]\nkind.Items='Travail'\n"));
    EXPECT_EQ(window_->kind->itemText(0), "Work");
    manager_.setLanguageFile(file("Worse.lng", "[samplefrm]\nkind.Items='Travail,'Hors'\n"));
    EXPECT_EQ(window_->kind->itemText(1), "Not work");
}

// A missing file and a folder both throw InOutError, and language, texts and resource strings all
// stay French.
TEST_F(TranslationManagerTest, UnreadableFileThrowsAndChangesNothing) {
    manager_.attach(window_.get());
    manager_.setLanguageFile(file("French.lng", kFrenchFile));
    EXPECT_THROW(manager_.setLanguageFile(dir_.filePath(QStringLiteral("Missing.lng"))),
                 InOutError);
    EXPECT_THROW(manager_.setLanguageFile(dir_.path()), InOutError);
    EXPECT_EQ(manager_.language(), "French");
    EXPECT_EQ(window_->texts(), kFrench);
    EXPECT_EQ(resourceText(resource::Yes), "&Oui");
}

// Once the window is destroyed, the manager must drop it; an empty untranslatedKeys shows that no
// control of it is still listed.
TEST_F(TranslationManagerTest, ClosedWindowIsForgotten) {
    manager_.attach(window_.get());
    window_.reset();
    manager_.setLanguageFile(file("French.lng", kFrenchFile));
    EXPECT_TRUE(manager_.untranslatedKeys().isEmpty());
}

// The file translates Caption and a two-item list; the other 13 design texts plus valuelbl's "n/a"
// are reported, each as "[section] key=design text".
TEST_F(TranslationManagerTest, UntranslatedKeysNameWhatTheFileLacks) {
    manager_.attach(window_.get());
    manager_.setLanguageFile(
        file("Partial.lng", "[samplefrm]\nCaption=Exemple\nkind.Items='A','B'\n"));
    const QStringList missing = manager_.untranslatedKeys();
    EXPECT_TRUE(missing.contains("[samplefrm] mode.Items(1)=Weekly"));
    EXPECT_TRUE(missing.contains("[samplefrm] grid.Columns(0).Header=Date"));
    EXPECT_FALSE(missing.contains("[samplefrm] Caption=Sample"));
    EXPECT_EQ(missing.size(), kDesign.size() - 2 + 1); // valuelbl's "n/a" as well
}

// QDialogButtonBox makes its OK button without an object name; that button's text is expected to
// be the only translatable text left without a key.
TEST(WindowTexts, UnnamedControlsHaveNoKey) {
    QDialog window;
    window.setObjectName(QStringLiteral("plainfrm"));
    auto* buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok, &window), "buttons");
    QStringList unnamed;
    for (const WindowText& text : windowTexts(&window)) {
        if (text.key.isEmpty() && isTranslatable(text.read())) {
            unnamed.append(text.read());
        }
    }
    EXPECT_EQ(unnamed, QStringList{buttons->buttons().at(0)->text()});
}

// A value of nullopt means that the lookup is expected to find no entry.
struct ParseCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<QString> value;
};

const ParseCase kParseCases[] = {
    {"ValueKeepsItsBlanks", "[a]\nk= two  words \n", "a", "k", " two  words "},
    {"NamesIgnoreCaseAndBlanks", "[ Main ]\n  Btn.Caption =x\n", "MAIN", "btn.caption", "x"},
    {"EscapesBreakAndBackslash", "[a]\nk=one\\ntwo \\\\n\\t\n", "a", "k", "one\ntwo \\n\\t"},
    {"FirstKeyCounts", "[a]\nk=1\nk=2\n", "a", "k", "1"},
    {"FirstSectionCounts", "[a]\nk=1\n[b]\n[a]\nk=2\nj=3\n", "a", "j", std::nullopt},
    {"EqualsInValue", "[a]\nk=x=y\n", "a", "k", "x=y"},
    {"CommentIsNoEntry", "[a]\n;k=1\n", "a", ";k", std::nullopt},
    {"EntryBeforeSectionIgnored", "k=1\n[a]\n", "a", "k", std::nullopt},
    {"CrLfAndCr", "[a]\r\nk=1\rj=2\r\n", "a", "j", "2"},
    {"UnclosedSectionIgnored", "[a]\n[b\nk=1\n", "a", "k", "1"},
};

class LanguageFileParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(LanguageFileParseTest, ReadsTheEntry) {
    const ParseCase& c = GetParam();
    // The text is parsed directly, with no file, so only the grammar is tested.
    const LanguageFile file = LanguageFile::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(file.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.value);
}

// Each instance is named after its case, which must be a valid identifier for gtest.
INSTANTIATE_TEST_SUITE_P(Grammar, LanguageFileParseTest, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Items are single-quoted and a doubled quote inside one stands for a single quote. Blanks around
// commas are allowed; an empty string gives no items. Bare words, an unclosed quote, a missing or
// trailing comma, and text after a quote all give nullopt, and formatStringList round-trips
// quotes, empty items and commas.
TEST(StringList, ReadsQuotedItemsAndRefusesBrokenLists) {
    EXPECT_EQ(parseStringList(QStringLiteral("'a', 'b c' ,'It''s'")),
              (QStringList{"a", "b c", "It's"}));
    EXPECT_EQ(parseStringList(QStringLiteral("''")), QStringList{""});
    EXPECT_EQ(parseStringList(QString()), QStringList{});
    for (const char* broken : {"a,b", "'a", "'a' 'b'", "'a',", "'a'x"}) {
        EXPECT_EQ(parseStringList(QString::fromLatin1(broken)), std::nullopt) << broken;
    }
    const QStringList items{"It's", "", "a,b"};
    EXPECT_EQ(parseStringList(formatStringList(items)), items);
}

} // namespace
