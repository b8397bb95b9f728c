// End to end: the folder tokens of the setup description in the places the install run resolves
// them - file targets, shortcut targets and locations (with the target's folder as working
// folder), registry key paths and data - for a package the builder makes, installed silently into
// a sandbox.
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class InstallTokensTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        ASSERT_TRUE(QDir(path(QStringLiteral("home"))).mkpath(QStringLiteral("Desktop")));
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
        sandbox_.write(QStringLiteral("source/notes.txt"), "notes");
        store_.setValue(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Maker"),
                        QStringLiteral("Base"),
                        RegistryValue::string(path(QStringLiteral("work/base"))));
    }

    QString path(const QString& name) const { return sandbox_.path(name); }

    // Builds the package of the description's sections and installs it silently.
    int install(const QByteArray& sections) {
        const SetupSandbox::Run built = sandbox_.buildPackage(
            "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\nUNINSTALLSUPPORT:0\r\n"
            "</PROGRAMINFO>\r\n" +
            sections);
        EXPECT_EQ(built.exitCode, 0) << built.errors.toStdString();
        const SetupSandbox::Run run = sandbox_.run(
            path(QStringLiteral("source/Setup")),
            {QStringLiteral("/SILENT"), QStringLiteral("/D=") + path(QStringLiteral("work/App"))},
            path(QStringLiteral("source")), sandbox_.installEnvironment());
        return run.exitCode;
    }

    std::optional<RegistryValue> makerValue(const QString& name) const {
        return store_.value(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Maker"), name);
    }

    SetupSandbox sandbox_;
    RegistryStore store_{sandbox_.registryHives()};
};

struct TokenCase {
    const char* name;
    const char* token;
    const char* folder; // what it stands for, relative to the sandbox
};

class FolderToken : public InstallTokensTest, public testing::WithParamInterface<TokenCase> {};

// The same token as a file's target folder, a shortcut's program and location, a key path and
// value data: the file lands there, the desktop entry runs it from its folder, and the registry
// gets the folder in the key's name and in the data (backslashes kept).
TEST_P(FolderToken, ResolvesInFilesShortcutsAndRegistry) {
    const QByteArray token = GetParam().token;
    const QString folder = path(QString::fromLatin1(GetParam().folder));
    ASSERT_EQ(install("<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\nnotes.txt <TO> " + token +
                      "\\placed\\notes.txt\r\n</INSTALL>\r\n<LINKS>\r\n" + token +
                      "\\placed\\notes.txt <LOCATION> " + token +
                      "\\Menu <NAME> Notes\r\n</LINKS>\r\n<REGISTRY>\r\n"
                      "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Place <TO> " +
                      token +
                      "\\x\r\n"
                      "CREATEKEY:HKEY_CURRENT_USER\\SOFTWARE\\Maker\\" +
                      token + "\r\n</REGISTRY>\r\n"),
              0);

    const QString placed = folder + QStringLiteral("/placed/notes.txt");
    EXPECT_TRUE(QFileInfo(placed).isFile()) << placed.toStdString();
    const QByteArray entry = sandbox_.read(
        QDir(path(QStringLiteral("."))).relativeFilePath(folder + "/Menu/Notes.desktop"));
    EXPECT_TRUE(entry.contains("Exec=" + placed.toUtf8() + "\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("Path=" + QFileInfo(placed).path().toUtf8() + "\n"));
    EXPECT_EQ(makerValue(QStringLiteral("Place")),
              RegistryValue::string(folder + QStringLiteral("\\x")));
    EXPECT_TRUE(
        store_.keyExists(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Maker\\") + folder));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, FolderToken,
    testing::Values(TokenCase{"ProgramFolder", "<PROGRAMFOLDER>", "work/App"},
                    TokenCase{"WindowsFolder", "<WINDOWSFOLDER>", "root/etc"},
                    TokenCase{"SystemFolder", "<SYSTEMFOLDER>", "root/usr/local/lib"},
                    TokenCase{"SystemFolder64Bit", "<systemfolder64bit>", "root/usr/local/lib"},
                    TokenCase{"RootDrive", "<ROOTDRIVE>", "root"},
                    TokenCase{"ProgramFiles", "<&H26>", "root/opt"},
                    TokenCase{"ApplicationData", "<&H1A>", "home/.local/share"},
                    TokenCase{"Desktop", "<&H10>", "home/Desktop"},
                    TokenCase{"EnvironmentVariable", "<%HOME%>", "home"},
                    TokenCase{"RegistryValue", "<REGVAL:HKEY_CURRENT_USER\\SOFTWARE\\Maker\\Base>",
                              "work/base"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tokens that are no folder go into data as they are; one without a folder here reads
// "<FOLDERNOTFOUND>" there, skips a shortcut placed by it and ends a copy to it with a rollback.
TEST_F(InstallTokensTest, TokensWithoutAFolder) {
    ASSERT_EQ(install("<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n<LINKS>\r\n"
                      "<PROGRAMFOLDER>\\tallyhour <LOCATION> <&H99>\\Menu <NAME> Lost\r\n"
                      "</LINKS>\r\n<REGISTRY>\r\n"
                      "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> User <TO> "
                      "<CURRENTUSER>\r\n"
                      "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Maker <VALUE> Lost <TO> "
                      "<%NO_SUCH_VARIABLE%>\\x\r\n"
                      "</REGISTRY>\r\n"),
              0);
    EXPECT_EQ(makerValue(QStringLiteral("User")), RegistryValue::string(currentUserName()));
    EXPECT_EQ(makerValue(QStringLiteral("Lost")),
              RegistryValue::string(QStringLiteral("<FOLDERNOTFOUND>\\x")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("<FOLDERNOTFOUND>"))));

    ASSERT_TRUE(QDir(path(QStringLiteral("work/App"))).removeRecursively());
    EXPECT_EQ(install("<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n"
                      "notes.txt <TO> <&H99>\\notes.txt\r\n</INSTALL>\r\n"),
              3);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/App/tallyhour"))));
}

struct BoxCase {
    const char* name;
    QByteArray gui;
    QStringList entries; // relative to the sandbox
};

class TokenLocationBox : public InstallTokensTest, public testing::WithParamInterface<BoxCase> {};

// A location given by a token is allowed by the box of the folder it lies in.
TEST_P(TokenLocationBox, FollowsTheBoxOfItsFolder) {
    ASSERT_EQ(install("<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n<LINKS>\r\n"
                      "<PROGRAMFOLDER>\\tallyhour <LOCATION> <&H10> <NAME> Desk\r\n"
                      "<PROGRAMFOLDER>\\tallyhour <LOCATION> <&HB>\\Maker <NAME> Start\r\n"
                      "<PROGRAMFOLDER>\\tallyhour <LOCATION> <&H2>\\Maker <NAME> Programs\r\n"
                      "<PROGRAMFOLDER>\\tallyhour <LOCATION> <&H28> <NAME> Home\r\n"
                      "</LINKS>\r\n<GUI>\r\nSTARTMENUCHECKVISIBLE:1\r\n" +
                      GetParam().gui + "</GUI>\r\n"),
              0);
    for (const char* entry :
         {"home/Desktop/Desk.desktop", "home/.local/share/applications/Maker/Start.desktop",
          "home/.local/share/applications/Maker/Programs.desktop", "home/Home.desktop"})
        EXPECT_EQ(QFileInfo::exists(path(QString::fromLatin1(entry))),
                  GetParam().entries.contains(QString::fromLatin1(entry)))
            << entry;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TokenLocationBox,
    testing::Values(
        BoxCase{"AllChecked",
                {},
                {"home/Desktop/Desk.desktop", "home/.local/share/applications/Maker/Start.desktop",
                 "home/.local/share/applications/Maker/Programs.desktop", "home/Home.desktop"}},
        BoxCase{"DesktopUnchecked",
                "DESKTOPCHECKVALUE:0\r\n",
                {"home/.local/share/applications/Maker/Start.desktop",
                 "home/.local/share/applications/Maker/Programs.desktop", "home/Home.desktop"}},
        BoxCase{"StartMenuUnchecked",
                "STARTMENUCHECKVALUE:0\r\n",
                {"home/Desktop/Desk.desktop",
                 "home/.local/share/applications/Maker/Programs.desktop", "home/Home.desktop"}},
        BoxCase{"ProgramsUnchecked",
                "PROGRAMSCHECKVALUE:0\r\n",
                {"home/Desktop/Desk.desktop", "home/.local/share/applications/Maker/Start.desktop",
                 "home/Home.desktop"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
