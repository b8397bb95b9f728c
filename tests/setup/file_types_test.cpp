// End to end: FILETYPEASSOCIATE in a package made by setup-builder, installed silently into a
// sandbox - the MIME type in the shared MIME database, the entry that opens it, the default in
// mimeapps.list - and taken back by the installed uninstaller, which leaves the sandbox as it was.
#include "platform/identity.h"
#include "platform/mime_database.h"
#include "setup/engine/file_type_associations.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the real builder, setup and uninstaller in a sandbox; each test starts with the two payload
// files that install()'s description copies into the program folder.
class FileTypesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
        sandbox_.write(QStringLiteral("source/tally.png"), "icon");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    // The /D= target of install() and the folder in which uninstall() finds the uninstaller and
    // its list.
    QString programFolder() const { return path(QStringLiteral("work/Apps/Tallyhour")); }
    // An administrator installs for every user, under the sandbox's system root; anyone else
    // for himself, below its HOME.
    QString scope() const {
        return isAdministrator() ? QStringLiteral("root") : QStringLiteral("home");
    }
    // Follows the same choice as scope(). An administrator run uses the sandbox's
    // root/usr/local/share and root/etc/xdg, anyone else home/.local/share and home/.config. The
    // tests therefore look where the run wrote.
    MimePlace place() const {
        return isAdministrator()
                   ? MimePlace{path(QStringLiteral("root/usr/local/share/mime")),
                               path(QStringLiteral("root/usr/local/share/applications")),
                               path(QStringLiteral("root/etc/xdg/mimeapps.list"))}
                   : MimePlace{path(QStringLiteral("home/.local/share/mime")),
                               path(QStringLiteral("home/.local/share/applications")),
                               path(QStringLiteral("home/.config/mimeapps.list"))};
    }

    // Builds source/Setup from a description whose MISCELLANEOUS section gets misc, whose lines
    // the caller ends with CRLF. It runs it silently into programFolder() and returns Setup's exit
    // code.
    int install(const QByteArray& misc) {
        const SetupSandbox::Run built = sandbox_.buildPackage(
            "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
            "tallyhour <TO> <PROGRAMFOLDER>\r\ntally.png <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n"
            "<MISCELLANEOUS>\r\n" +
                misc + "</MISCELLANEOUS>\r\n",
            true);
        // EXPECT, not ASSERT: gtest's ASSERT macros can be used only in functions that return
        // void.
        EXPECT_EQ(built.exitCode, 0) << built.errors.toStdString();
        const SetupSandbox::Run run =
            sandbox_.run(path(QStringLiteral("source/Setup")),
                         {QStringLiteral("/SILENT"), QStringLiteral("/D=") + programFolder()},
                         path(QStringLiteral("source")), sandbox_.installEnvironment());
        // Stderr and the silent run's error line from the sandbox's tmp folder are kept together
        // for the failure messages.
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    // Runs the uninstaller that the install put in the program folder, with the install's list and
    // /AUTO, so that it takes back exactly what install() recorded.
    int uninstall() {
        const SetupSandbox::Run run = sandbox_.run(
            programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe"),
            {programFolder() + QStringLiteral("/Ostrelun.dat"), QStringLiteral("/AUTO")},
            path(QStringLiteral("work")), sandbox_.installEnvironment());
        errors_ = run.errors;
        return run.exitCode;
    }
    // Every file and folder below the sandbox folder, relative to it, but the registry hives.
    QStringList tree(const QString& folder) const {
        QStringList found;
        // Hidden is needed to list .local and .config; without it the comparison would miss most
        // of what the run writes in the home.
        QDirIterator entries(path(folder), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString name = QDir(path(folder)).relativeFilePath(entries.next());
            // The names are relative to the given folder and matched as prefixes, so anything else
            // whose name starts with these letters is left out as well.
            if (!name.startsWith(u"var") && !name.startsWith(u".config/tallyhour"))
                found << name;
        }
        // Sorted, so that the comparison with a list taken earlier does not depend on the order of
        // the walk.
        found.sort();
        return found;
    }

    SetupSandbox sandbox_;
    QString errors_;
};

TEST_F(FileTypesTest, AssociationIsInstalledAndTakenBackWithTheUninstall) {
    // Both trees are taken before the install, so that equality after the uninstall shows that
    // nothing added is left and nothing there before was removed.
    const QStringList homeBefore = tree(QStringLiteral("home"));
    const QStringList rootBefore = tree(QStringLiteral("root"));
    // The extension is given with its dot, and the icon with an index after the comma.
    ASSERT_EQ(install("FILETYPEASSOCIATE:.tly <WITH> <PROGRAMFOLDER>\\tallyhour <ICON> "
                      "<PROGRAMFOLDER>\\tally.png,0\r\n"),
              0)
        << errors_.toStdString();

    const MimePlace mime = place();
    const QString entry = mime.applicationsFolder + QStringLiteral("/tallyhour-tly.desktop");
    // sandbox_.read takes paths relative to the sandbox folder, hence relativeFilePath from its
    // root.
    const QByteArray text = sandbox_.read(QDir(path({})).relativeFilePath(entry));
    // The backslash after <PROGRAMFOLDER> becomes "/". The type and entry names come from the
    // product name and the extension: "Tallyhour" and ".tly" give application/x-tallyhour-tly and
    // tallyhour-tly.desktop. The ",0" of the icon does not appear in Icon=.
    EXPECT_TRUE(text.contains("\nExec=" + programFolder().toUtf8() + "/tallyhour %f\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nMimeType=application/x-tallyhour-tly;\n"));
    EXPECT_TRUE(text.contains("\nIcon=" + programFolder().toUtf8() + "/tally.png\n"));
    // Unlike the update tools below, this check is not skipped: the ASSERT fails the test when
    // desktop-file-validate does not finish within 30 seconds.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    // The sandbox had no list, so the run writes the section header and the one default.
    EXPECT_EQ(sandbox_.read(QDir(path({})).relativeFilePath(mime.defaultsList)),
              "[Default Applications]\napplication/x-tallyhour-tly=tallyhour-tly.desktop;\n");
    EXPECT_TRUE(QFileInfo::exists(mime.packagesFolder() + QStringLiteral("/tallyhour-tly.xml")));
    // The database rebuilt from the package names the type for the extension.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(sandbox_.read(QDir(path({})).relativeFilePath(mime.mimeFolder + "/globs2"))
                        .contains(":application/x-tallyhour-tly:*.tly"));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty()) {
        EXPECT_TRUE(
            sandbox_
                .read(QDir(path({})).relativeFilePath(mime.applicationsFolder + "/mimeinfo.cache"))
                .contains("application/x-tallyhour-tly=tallyhour-tly.desktop;"));
    }

    // The uninstall must also remove the rebuilt caches and every folder the install made, or the
    // trees would differ.
    ASSERT_EQ(uninstall(), 0) << errors_.toStdString();
    EXPECT_EQ(tree(QStringLiteral("home")), homeBefore);
    EXPECT_EQ(tree(QStringLiteral("root")), rootBefore);
}

// The user's own defaults stay when the uninstall takes the association's line out; with
// <NOUNINSTALL> the association stays altogether.
TEST_F(FileTypesTest, UninstallKeepsOtherDefaultsAndAssociationsWithoutUndo) {
    const MimePlace mime = place();
    const QString list = QDir(path({})).relativeFilePath(mime.defaultsList);
    // The list's folder may not exist yet in a fresh sandbox.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mime.defaultsList).path()));
    sandbox_.write(list, "[Default Applications]\ntext/plain=editor.desktop;\n");
    // An extension is accepted bare ("tly") or as "*.tlx". New defaults are added after the user's
    // own line, in the order of the description.
    ASSERT_EQ(install("FILETYPEASSOCIATE:tly <WITH> <PROGRAMFOLDER>\\tallyhour\r\n"
                      "FILETYPEASSOCIATE:*.tlx <WITH> <PROGRAMFOLDER>\\tallyhour <NOUNINSTALL>\r\n"
                      "FILETYPEASSOCIATE:t*y <WITH> <PROGRAMFOLDER>\\tallyhour\r\n"),
              0)
        << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(list).toStdString(),
              "[Default Applications]\ntext/plain=editor.desktop;\n"
              "application/x-tallyhour-tly=tallyhour-tly.desktop;\n"
              "application/x-tallyhour-tlx=tallyhour-tlx.desktop;\n");
    // "t*y" would be a pattern: no association.
    EXPECT_EQ(QDir(mime.packagesFolder()).entryList(QDir::Files),
              (QStringList{"tallyhour-tlx.xml", "tallyhour-tly.xml"}));

    // Only the .tly default, package and entry go; the user's line and the <NOUNINSTALL>
    // association keep their text and files.
    ASSERT_EQ(uninstall(), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(list).toStdString(),
              "[Default Applications]\ntext/plain=editor.desktop;\n"
              "application/x-tallyhour-tlx=tallyhour-tlx.desktop;\n");
    EXPECT_EQ(QDir(mime.packagesFolder()).entryList(QDir::Files), QStringList{"tallyhour-tlx.xml"});
    EXPECT_TRUE(QFileInfo::exists(mime.applicationsFolder + "/tallyhour-tlx.desktop"));
    EXPECT_FALSE(QFileInfo::exists(mime.applicationsFolder + "/tallyhour-tly.desktop"));
}

// A package or entry of the same name that this run did not write is another install's (the
// same product in another folder): it is neither replaced nor recorded, so that the uninstall of
// one install cannot take the other's away.
struct ExistingCase {
    const char* name;
    const char* existing; // below the user's data folder; none when empty
    // Whether the run is expected to write and record the package and entry, and to write the
    // defaults list.
    bool associated;
};

// Lets gtest print a parameter by its name.
void PrintTo(const ExistingCase& c, std::ostream* os) {
    *os << c.name;
}

class AssociationOwnership : public SetupRunTest, public testing::WithParamInterface<ExistingCase> {
protected:
    // Maps a name into the .local/share folder of the HOME that the test sets.
    QString data(const QString& name) const {
        return folder_.filePath(QStringLiteral("home/.local/share/") + name);
    }
};

TEST_P(AssociationOwnership, OnlyWhatTheRunWroteIsReplacedAndRecorded) {
    const ExistingCase& c = GetParam();
    // A standard user whose HOME is in the run's folder, so the association goes into this home's
    // data folder.
    host_.makeStandardUser();
    host_.variables.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    session_.description.program.name = QStringLiteral("Tallyhour");
    session_.program.path = folder_.filePath(QStringLiteral("opt/Tallyhour"));
    // A single association, for ".tly" opened by the program in the program folder.
    session_.description.misc.fileTypes = {
        {QStringLiteral(".tly"), QStringLiteral("<PROGRAMFOLDER>\\tallyhour"), {}, false}};
    const QString package = data(QStringLiteral("mime/packages/tallyhour-tly.xml"));
    const QString entry = data(QStringLiteral("applications/tallyhour-tly.desktop"));
    // The "Nothing" case has an empty path, so no file is made.
    if (*c.existing) {
        const QString other = data(QString::fromLatin1(c.existing));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(other).path()));
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Distinct content shows afterwards whether the run replaced the file.
        file.write("another install's");
    }

    InstallRecord record;
    InstallLog log(clock_);
    associateFileTypes(session_, record, log);

    // When written, the package is recorded before the entry.
    const QStringList written = c.associated ? QStringList{package, entry} : QStringList{};
    EXPECT_EQ(record.installedFiles, written);
    if (*c.existing) {
        QFile file(data(QString::fromLatin1(c.existing)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "another install's");
    }
    // A foreign file of either name stops the whole association, so not even the defaults list is
    // written.
    EXPECT_EQ(QFileInfo::exists(folder_.filePath(QStringLiteral("home/.config/mimeapps.list"))),
              c.associated);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Existing, AssociationOwnership,
    testing::Values(ExistingCase{"Nothing", "", true},
                    ExistingCase{"Package", "mime/packages/tallyhour-tly.xml", false},
                    ExistingCase{"Entry", "applications/tallyhour-tly.desktop", false}),
    [](const auto& info) { return std::string(info.param.name); });

using AssociationOwnershipByRoot = SetupRunTest;

// Root installing for the user at the desktop writes her types, entries and defaults: they, and
// the folders it made for them, must be hers to change and remove.
TEST_F(AssociationOwnershipByRoot, WhatRootWritesInTheUsersHomeIsHers) {
    // Giving files to another user needs root, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files away";
    constexpr unsigned kNobody = 65534;
    const QString home = folder_.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    host_.makeStandardUser();
    host_.variables.insert(QStringLiteral("HOME"), home);
    // Root acts for the "nobody" account, uid and gid 65534, whose home is the test's folder.
    session_.system.admin.actingFor = Account{QStringLiteral("nobody"), kNobody, kNobody, home};
    session_.description.program.name = QStringLiteral("Tallyhour");
    session_.program.path = folder_.filePath(QStringLiteral("opt/Tallyhour"));
    session_.description.misc.fileTypes = {
        {QStringLiteral(".tly"), QStringLiteral("<PROGRAMFOLDER>\\tallyhour"), {}, false}};

    InstallRecord record;
    InstallLog log(clock_);
    associateFileTypes(session_, record, log);

    // Exactly the package and the entry are recorded.
    ASSERT_EQ(record.installedFiles.size(), 2);
    // The folders the run made are checked as well, as is the defaults list, which is written but
    // not recorded as an installed file.
    QStringList hers = record.installedFiles + record.createdFolders;
    hers << home + QStringLiteral("/.config/mimeapps.list");
    for (const QString& file : hers) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(QFileInfo(file).ownerId(), kNobody) << file.toStdString();
    }
    // Her home itself was there before and is left as it was.
    EXPECT_EQ(QFileInfo(home).ownerId(), 0u);
}

} // namespace
