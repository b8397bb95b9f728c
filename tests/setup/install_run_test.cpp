// End to end on the built programs: a package made by setup-builder installs a small payload
// silently into a sandbox, and what is left on disk is checked - after success, after a second
// install into the same folder, and after a copy that fails halfway and is rolled back.
#include "platform/host_hardware.h"
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh sandbox: a source folder holding the payload and a work folder that
// already holds a file of the user's.
class InstallRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        // mkpath makes source, data, deep and er in one call.
        ASSERT_TRUE(QDir(path(QStringLiteral("source"))).mkpath(QStringLiteral("data/deep/er")));
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
        // The names test the patterns: readme has no extension, Notes.TXT has an upper-case
        // extension, table.txt sits two levels deep, and skip.dat must not match *.txt.
        sandbox_.write(QStringLiteral("source/data/readme"), "no extension");
        sandbox_.write(QStringLiteral("source/data/Notes.TXT"), "notes");
        sandbox_.write(QStringLiteral("source/data/deep/er/table.txt"), "table");
        sandbox_.write(QStringLiteral("source/data/deep/skip.dat"), "not matched by *.txt");
        // This file lies outside the program folder; the overwrite and rollback tests check
        // whether it is kept, replaced or restored.
        sandbox_.write(QStringLiteral("work/shared.cfg"), "the user's own settings");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    // Passed with /D=, so every <PROGRAMFOLDER> in the description resolves to this folder.
    QString programFolder() const { return path(QStringLiteral("work/Apps/Tallyhour")); }

    // The product with a silent-run folder of its own below work/, and more <INSTALL> lines.
    void buildPackage(const QByteArray& installLines, const QByteArray& misc = {},
                      const QByteArray& more = {}) {
        // The description uses CRLF line ends; installLines go inside <INSTALL>, misc inside
        // <MISCELLANEOUS>, and more is appended after both, which is where the <GUI>, <LINKS> and
        // <REGISTRY> sections go.
        const QByteArray description =
            "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n" +
            installLines + "</INSTALL>\r\n<MISCELLANEOUS>\r\n" + misc + "</MISCELLANEOUS>\r\n" +
            more;
        const SetupSandbox::Run built = sandbox_.buildPackage(description);
        // A failed build stops the test and prints the builder's error text.
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    int install(const QStringList& switches = {}) {
        // Every run is silent and aimed at programFolder; extra switches such as /CLEAR or
        // /ALLUSERS are appended after these two.
        const SetupSandbox::Run run = sandbox_.run(
            path(QStringLiteral("source/Setup")),
            QStringList{QStringLiteral("/SILENT"), QStringLiteral("/D=") + programFolder()} +
                switches,
            path(QStringLiteral("source")), sandbox_.installEnvironment());
        // Kept so a failing assertion can print the last run's error text.
        errors_ = run.errors;
        return run.exitCode;
    }
    // A silent run reports its error as one line, read from the sandbox's tmp folder.
    QString errorLine() const { return silentErrorLine(path(QStringLiteral("tmp"))); }
    // Every file and folder below the sandbox folder, relative to it.
    QStringList tree(const QString& folder) const {
        QStringList found;
        // Hidden is needed so dot folders such as .local and .config under home are listed;
        // folders are listed as well as files, and the sort makes comparisons independent of
        // iteration order.
        QDirIterator entries(path(folder), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            found << QDir(path(folder)).relativeFilePath(entries.next());
        found.sort();
        return found;
    }

    SetupSandbox sandbox_;
    QString errors_;
};

// Three install lines: one file, every file of data without recursion, and every .txt below data
// recursively into tables; paths in the description use backslashes.
const QByteArray kPayload = "tallyhour <TO> <PROGRAMFOLDER>\r\n"
                            "data\\*.* <TO> <PROGRAMFOLDER>\\data\r\n"
                            "data\\*.txt<RECURSIVE> <TO> <PROGRAMFOLDER>\\tables\r\n";

TEST_F(InstallRunTest, SilentInstallCopiesThePayloadAndASecondInstallEnds35) {
    buildPackage(kPayload);
    // On failure both the run's error text and its error line are printed.
    ASSERT_EQ(install(), 0) << errors_.toStdString() << errorLine().toStdString();
    // "*.*" takes names without a point too; "*.txt" ignores letter case and, recursive, keeps
    // the relative places of the subfolders.
    EXPECT_EQ(tree(QStringLiteral("work/Apps")),
              (QStringList{"Tallyhour", "Tallyhour/Ostrelun.dat", "Tallyhour/data",
                           "Tallyhour/data/Notes.TXT", "Tallyhour/data/readme", "Tallyhour/tables",
                           "Tallyhour/tables/Notes.TXT", "Tallyhour/tables/deep",
                           "Tallyhour/tables/deep/er", "Tallyhour/tables/deep/er/table.txt",
                           "Tallyhour/tallyhour"}));
    // The file two folders deep arrives with its content, not just its name.
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tables/deep/er/table.txt")),
              "table");
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")), "program");
    // Without KEEPLOGFILE the install log goes at the end.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("source/Install Log-Tallyhour.txt"))));

    // New content in the source shows whether a later install replaced the program; the last check
    // proves it did not.
    sandbox_.write(QStringLiteral("source/tallyhour"), "a newer program");
    // Its uninstall entry says it is installed; "/CLEAR" takes the entry away and goes on.
    EXPECT_EQ(install(), 12);
    EXPECT_EQ(errorLine(),
              QStringLiteral("This appears to already have been installed on your computer."));
    // With /CLEAR the run gets past the uninstall entry check and stops at the next one, files
    // already in the target, with 35.
    EXPECT_EQ(install({QStringLiteral("/CLEAR")}), 35);
    EXPECT_EQ(errorLine(), QStringLiteral("One or more of the files that need to be installed "
                                          "already exist in the target folder."));
    // The old content is still there, so 35 is returned before any file is replaced.
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")), "program");
}

TEST_F(InstallRunTest, KeptLogIsFramedFromHeaderToCompletion) {
    // KEEPLOGFILE:1 in <MISCELLANEOUS> keeps the log in the source folder after the run.
    buildPackage(kPayload, "KEEPLOGFILE:1\r\n");
    ASSERT_EQ(install(), 0) << errorLine().toStdString();
    // SkipEmptyParts drops blank lines, so first, last and the offsets below count text lines
    // only.
    const QStringList lines =
        QString::fromUtf8(sandbox_.read(QStringLiteral("source/Install Log-Tallyhour.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("INSTALLATION LOG FILE FOR Tallyhour1.3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SILENT INSTALL!")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" - Installation Destination: ") + programFolder()));
    // What the checks before the install found, and the host's account and processors.
    const qsizetype system = lines.indexOf(QStringLiteral("**SYSTEM INFO**"));
    // The OS and install-mode lines must follow the header directly; the ASSERT_LT keeps both
    // index reads in range.
    ASSERT_GE(system, 0);
    ASSERT_LT(system + 2, lines.size());
    EXPECT_TRUE(lines[system + 1].startsWith(QStringLiteral(" - OS: ")))
        << lines[system + 1].toStdString();
    EXPECT_TRUE(lines[system + 2].startsWith(QStringLiteral(" - Install mode: ")))
        << lines[system + 2].toStdString();
    // Compared with the platform's own answers rather than fixed text, so the check holds on any
    // host.
    EXPECT_TRUE(lines.contains(QStringLiteral(" - Account: ") + currentUserName()));
    EXPECT_TRUE(lines.contains(QStringLiteral(" - Processors: ") +
                               QString::number(processorFacts().count)));
    EXPECT_EQ(lines.last(), QStringLiteral("**PROGRAM INSTALLATION COMPLETE!**"));
    // Every section opened is closed, in order.
    QStringList open;
    // A stack check: each BEGIN pushes its name (the text after the 9 characters of " - BEGIN ",
    // cut at " ("), and each END, after 7 characters, must pop the same name, so sections nest and
    // none stays open.
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral(" - BEGIN ")))
            open << line.mid(9).section(QStringLiteral(" ("), 0, 0);
        else if (line.startsWith(QStringLiteral(" - END "))) {
            ASSERT_FALSE(open.isEmpty()) << line.toStdString();
            EXPECT_EQ(open.takeLast(), line.mid(7).section(QStringLiteral(" ("), 0, 0));
        }
    }
    EXPECT_TRUE(open.isEmpty()) << open.join(u',').toStdString();
    // The log records each file as source path, <TO>, then the destination with a forward slash.
    EXPECT_TRUE(lines.contains(QStringLiteral(" - Processing file (ERROR MODE 1): ") +
                               path(QStringLiteral("source/tallyhour")) + QStringLiteral("<TO>") +
                               programFolder() + QStringLiteral("/tallyhour")));
}

// The OVERWRITE mode written into the description and the content work/shared.cfg must hold after
// the install.
struct OverwriteCase {
    const char* name;
    int overwriteMode;
    QByteArray sharedAfter;
};

class OverwriteOutside : public InstallRunTest,
                         public testing::WithParamInterface<OverwriteCase> {};

// A file outside the program folder is replaced only with overwrite mode 1, and then its old
// content is kept in the backup folder with one index line.
TEST_P(OverwriteOutside, ReplacesOnlyInMode1WithABackup) {
    sandbox_.write(QStringLiteral("source/shared.cfg"), "the program's settings");
    // shared.cfg is aimed by absolute path into work, outside the program folder; the tallyhour
    // line installs into the program folder, where the backup folder is kept.
    buildPackage("OVERWRITE:" + QByteArray::number(GetParam().overwriteMode) +
                 "\r\nshared.cfg <TO> " + path(QStringLiteral("work/shared.cfg")).toUtf8() +
                 "\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n");
    ASSERT_EQ(install(), 0) << errorLine().toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/shared.cfg")), GetParam().sharedAfter);
    const QString backups = QStringLiteral("work/Apps/Tallyhour/OverwriteFileBackups/");
    if (GetParam().overwriteMode == 1) {
        // The old content is saved as ov1.bak, and the index holds one line: the backup name, a
        // tab and the original path.
        EXPECT_EQ(sandbox_.read(backups + QStringLiteral("ov1.bak")), "the user's own settings");
        EXPECT_EQ(sandbox_.read(backups + QStringLiteral("ovindex.dat")),
                  "ov1.bak\t" + path(QStringLiteral("work/shared.cfg")).toUtf8() + '\n');
        // The index is left without write permission for its owner.
        EXPECT_FALSE(QFile::permissions(path(backups + QStringLiteral("ovindex.dat"))) &
                     QFileDevice::WriteOwner);
    } else {
        // In mode 0 the file is untouched and no backup folder is made.
        EXPECT_FALSE(QFileInfo::exists(path(backups)));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, OverwriteOutside,
                         testing::Values(OverwriteCase{"Mode0", 0, "the user's own settings"},
                                         OverwriteCase{"Mode1", 1, "the program's settings"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // Picks how the last source is made unreadable.
    bool folder; // a folder in the file's place, else no file
};

class FailedCopy : public InstallRunTest, public testing::WithParamInterface<FailureCase> {};

// A source that cannot be read halfway through ends with 3: the replaced file is back, and
// nothing the run copied or created is left.
TEST_P(FailedCopy, RollsBackAndEnds3) {
    sandbox_.write(QStringLiteral("source/shared.cfg"), "the program's settings");
    // Either a folder stands in source where the file broken should be, or nothing by that name
    // exists; both make the last install line fail.
    if (GetParam().folder)
        QDir(path(QStringLiteral("source"))).mkdir(QStringLiteral("broken"));
    // shared.cfg is replaced first and the whole payload copied before broken is reached, so the
    // rollback must undo a replacement, copied files and created folders.
    buildPackage("OVERWRITE:1\r\nshared.cfg <TO> " +
                 path(QStringLiteral("work/shared.cfg")).toUtf8() + "\r\n" + kPayload +
                 "broken <TO> <PROGRAMFOLDER>\\more\\broken\r\n");
    // Snapshot of work before the run, with shared.cfg still holding the user's content.
    const QStringList before = tree(QStringLiteral("work"));

    EXPECT_EQ(install(), 3);
    EXPECT_EQ(errorLine(), QStringLiteral("An error occurred while trying to install."));
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/shared.cfg")), "the user's own settings");
    EXPECT_EQ(tree(QStringLiteral("work")), before);
    // Apps was created by the run for the program folder and must be gone as well.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/Apps"))));
}

INSTANTIATE_TEST_SUITE_P(Sources, FailedCopy,
                         testing::Values(FailureCase{"Folder", true},
                                         FailureCase{"Missing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Links to the program on the desktop, in a menu subfolder with an argument holding a quoted
// space, and in autostart; a URL entry; a link to a file never installed; and Kept, whose user
// entry is already there.
const QByteArray kLinks =
    "<LINKS>\r\n"
    "<PROGRAMFOLDER>\\tallyhour <LOCATION> DESKTOPUSER <NAME> Tallyhour\r\n"
    "<PROGRAMFOLDER>\\tallyhour <LOCATION> PROGRAMSUSER\\Tallyhour "
    "<NAME> Tallyhour <ARGUMENTS> --start \"a b\"\r\n"
    "<PROGRAMFOLDER>\\tallyhour <LOCATION> STARTUPUSER <NAME> Tallyhour\r\n"
    "http://example.org/help <LOCATION> PROGRAMSUSER\\Tallyhour <NAME> Help\r\n"
    "<PROGRAMFOLDER>\\gone <LOCATION> PROGRAMSUSER <NAME> Gone\r\n"
    "<PROGRAMFOLDER>\\tallyhour <LOCATION> PROGRAMSUSER <NAME> Kept\r\n"
    "</LINKS>\r\n";

struct ShortcutCase {
    const char* name;
    QByteArray gui;
    QStringList switches;
    // Sorted before comparing, so order here does not matter.
    QStringList entries; // relative to the sandbox
};

class Shortcuts : public InstallRunTest, public testing::WithParamInterface<ShortcutCase> {};

// Desktop entries land where the boxes and switches allow, pass desktop-file-validate and start
// the installed program; an entry already there is kept, a program not installed is not linked.
TEST_P(Shortcuts, AreDesktopEntriesWhereAllowed) {
    // The desktop and applications folders exist beforehand, and Kept.desktop holds plain text so
    // any overwrite would show.
    ASSERT_TRUE(QDir(path(QStringLiteral("home"))).mkpath(QStringLiteral("Desktop")));
    ASSERT_TRUE(
        QDir(path(QStringLiteral("home"))).mkpath(QStringLiteral(".local/share/applications")));
    sandbox_.write(QStringLiteral("home/.local/share/applications/Kept.desktop"), "the user's");
    buildPackage("tallyhour <TO> <PROGRAMFOLDER>\r\n", {}, kLinks + GetParam().gui);
    ASSERT_EQ(install(GetParam().switches), 0) << errorLine().toStdString();

    QStringList found;
    // Both home and root are searched, so an entry in the wrong scope makes the comparison fail.
    for (const QString& top : {QStringLiteral("home"), QStringLiteral("root")}) {
        for (const QString& entry : tree(top).filter(QStringLiteral(".desktop")))
            found << top + QLatin1Char('/') + entry;
    }
    found.sort();
    QStringList expected = GetParam().entries;
    expected.sort();
    EXPECT_EQ(found, expected) << found.join(u' ').toStdString();
    const QString kept = QStringLiteral("home/.local/share/applications/Kept.desktop");
    EXPECT_EQ(sandbox_.read(kept), "the user's");
    // Kept is left out of validation because its content is the user's text, not a desktop entry.
    found.removeAll(kept);
    for (const QString& entry : std::as_const(found)) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path(entry)});
        // Waits up to 30 seconds for the validator.
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0)
            << entry.toStdString() << validate.readAll().toStdString();
    }
    // The menu entry's Exec line must carry the installed path and the arguments with their quotes
    // intact.
    const QStringList menu = found.filter(QStringLiteral("Tallyhour/Tallyhour.desktop"));
    ASSERT_EQ(menu.size(), 1);
    const QByteArray text = sandbox_.read(menu.first());
    EXPECT_TRUE(text.contains("Exec=" + programFolder().toUtf8() + "/tallyhour --start \"a b\"\n"))
        << text.toStdString();
}

// UserPlaces expects every user location and no Gone entry; DesktopBoxUnchecked drops only the
// desktop entry; AllUsersSwitch puts menu and autostart entries under root, has no desktop entry,
// and writes a new Kept in the all-users folder while the user's Kept in home stays.
INSTANTIATE_TEST_SUITE_P(
    Places, Shortcuts,
    testing::Values(ShortcutCase{"UserPlaces",
                                 {},
                                 {},
                                 {"home/.local/share/applications/Tallyhour/Tallyhour.desktop",
                                  "home/.local/share/applications/Tallyhour/Help.desktop",
                                  "home/.local/share/applications/Kept.desktop",
                                  "home/.config/autostart/Tallyhour.desktop",
                                  "home/Desktop/Tallyhour.desktop"}},
                    ShortcutCase{"DesktopBoxUnchecked",
                                 "<GUI>\r\nDESKTOPCHECKVALUE:0\r\n</GUI>\r\n",
                                 {},
                                 {"home/.local/share/applications/Tallyhour/Tallyhour.desktop",
                                  "home/.local/share/applications/Tallyhour/Help.desktop",
                                  "home/.local/share/applications/Kept.desktop",
                                  "home/.config/autostart/Tallyhour.desktop"}},
                    ShortcutCase{"AllUsersSwitch",
                                 {},
                                 {"/ALLUSERS"},
                                 {"root/usr/local/share/applications/Tallyhour/Tallyhour.desktop",
                                  "root/usr/local/share/applications/Tallyhour/Help.desktop",
                                  "root/usr/local/share/applications/Kept.desktop",
                                  "root/etc/xdg/autostart/Tallyhour.desktop",
                                  "home/.local/share/applications/Kept.desktop"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The all-users box with links of both scopes ends the run with 2 before anything is
// installed: not even the program folder it made for the install stays.
TEST_F(InstallRunTest, MixedLinkScopesWithTheAllUsersBoxEnd2BeforeInstalling) {
    // SHOWLINKCHANGEOPTION:1 shows the all-users box, and the two links mix a user scope with an
    // all-users scope.
    buildPackage("tallyhour <TO> <PROGRAMFOLDER>\r\n", {},
                 "<GUI>\r\nSHOWLINKCHANGEOPTION:1\r\n</GUI>\r\n<LINKS>\r\n"
                 "<PROGRAMFOLDER>\\tallyhour <LOCATION> DESKTOPUSER <NAME> Tallyhour\r\n"
                 "<PROGRAMFOLDER>\\tallyhour <LOCATION> STARTUPALL <NAME> Tallyhour\r\n"
                 "</LINKS>\r\n");
    // Snapshot of home, to show that no link was written there.
    const QStringList home = tree(QStringLiteral("home"));
    EXPECT_EQ(install(), 2);
    EXPECT_TRUE(errorLine().startsWith(
        QStringLiteral("ERROR: You currently have specified both ALL and USER link locations.")))
        << errorLine().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/Apps"))));
    EXPECT_EQ(tree(QStringLiteral("home")), home);
}

// The statements run grouped - every DELETEVALUE, DELETEKEY, CREATEKEY, then SETKEYVALUE - not in
// the order written, and with the program folder in their data.
TEST_F(InstallRunTest, RegistryStatementsRunInTheirFixedOrder) {
    // Opens the hive files below the sandbox's root and home, so the test can seed values before
    // the run and read the results after it.
    RegistryStore store(
        RegistryHivePaths{path(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg")),
                          path(QStringLiteral("root/var/lib/tallyhour/registry/users.reg")),
                          path(QStringLiteral("home/.config/tallyhour/registry/user.reg"))});
    const QString maker = QStringLiteral("SOFTWARE\\Maker");
    // Seeds Kept as "old" and Stale as "x" before the install.
    store.setValue(RegistryRoot::CurrentUser, maker + QStringLiteral("\\Old"),
                   QStringLiteral("Kept"), RegistryValue::string(QStringLiteral("old")));
    store.setValue(RegistryRoot::CurrentUser, maker, QStringLiteral("Stale"),
                   RegistryValue::string(QStringLiteral("x")));
    // In the grouped order: DELETEVALUE removes Stale, DELETEKEY removes Old with Kept, CREATEKEY
    // makes Old again empty, then SETKEYVALUE sets Kept to "new" because it no longer exists, and
    // Stale to "y"; in the written order Kept would stay "old" and Stale would end deleted.
    buildPackage("tallyhour <TO> <PROGRAMFOLDER>\r\n", {},
                 "<REGISTRY>\r\n"
                 "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker\\Old <VALUE> Kept <TO> new "
                 "<IF> <NOTEXIST>\r\n"
                 "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Stale <TO> y\r\n"
                 "CREATEKEY:HKEY_CURRENT_USER\\SOFTWARE\\Maker\\Old\r\n"
                 "DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\Maker\\Old\r\n"
                 "DELETEVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Stale\r\n"
                 "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Folder <TO> "
                 "<PROGRAMFOLDER>\\bin\r\n"
                 "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Runs <TO> 7 <TYPE> "
                 "DWORD\r\n"
                 "</REGISTRY>\r\n");
    ASSERT_EQ(install(), 0) << errorLine().toStdString();
    EXPECT_EQ(store.value(RegistryRoot::CurrentUser, maker + QStringLiteral("\\Old"),
                          QStringLiteral("Kept")),
              RegistryValue::string(QStringLiteral("new")));
    EXPECT_EQ(store.value(RegistryRoot::CurrentUser, maker, QStringLiteral("Stale")),
              RegistryValue::string(QStringLiteral("y")));
    // <PROGRAMFOLDER> is replaced by the install folder, while the backslash after it is kept.
    EXPECT_EQ(store.value(RegistryRoot::CurrentUser, maker, QStringLiteral("Folder")),
              RegistryValue::string(programFolder() + QStringLiteral("\\bin")));
    // With <TYPE> DWORD the 7 is stored as a number, not as a string.
    EXPECT_EQ(store.value(RegistryRoot::CurrentUser, maker, QStringLiteral("Runs")),
              RegistryValue::dword(7));
}

} // namespace
