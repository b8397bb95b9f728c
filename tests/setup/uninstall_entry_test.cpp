// What the install writes for its uninstall: the entry's DisplayName (the patch form too) and the
// description's paths in the entry and the information file, each with the tokens its place
// allows.
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_information.h"
#include "setup/engine/uninstall_information_writer.h"
#include "tests/setup/setup_run_fixture.h"

namespace {

struct DisplayNameCase {
    const char* name;
    InstallType type;
    QString patched;
    QString displayName;
};

class UninstallDisplayName : public SetupRunTest,
                             public testing::WithParamInterface<DisplayNameCase> {};

TEST_P(UninstallDisplayName, NamesTheProductOrThePatchedOne) {
    session_.description.program.type = GetParam().type;
    session_.product = {QStringLiteral("Tallyhour Fix"), QStringLiteral(" 2"), GetParam().patched};
    EXPECT_EQ(uninstallDisplayName(session_), GetParam().displayName);
}

INSTANTIATE_TEST_SUITE_P(
    Types, UninstallDisplayName,
    testing::Values(DisplayNameCase{"Application", InstallType::Application, {}, "Tallyhour Fix 2"},
                    DisplayNameCase{"Patch", InstallType::Patch, "Tallyhour 1.3",
                                    "Tallyhour 1.3 - Update: Tallyhour Fix 2"},
                    // Only a patch names what it updates.
                    DisplayNameCase{"UpgradeWithTitle", InstallType::AppWithUpgrade,
                                    "Tallyhour 1.3", "Tallyhour Fix 2"}),
    [](const auto& info) { return std::string(info.param.name); });

class UninstallPaths : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        session_.program.path = folder_.filePath(QStringLiteral("opt/Tool"));
        session_.product = {QStringLiteral("Tool"), QStringLiteral(" 2"), {}};
        host_.variables.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
        host_.variables.insert(QStringLiteral("TOOLDATA"), folder_.filePath(QStringLiteral("d")));
    }
    QString in(const char* relative) const { return folder_.filePath(QLatin1String(relative)); }
};

// Uninstall files, the program started at the end and the uninstall programs may name any folder
// token; one that names no place here leaves its line out.
TEST_F(UninstallPaths, InformationResolvesEveryFolderToken) {
    SetupDescription& description = session_.description;
    description.uninstallFiles = {QStringLiteral("<PROGRAMFOLDER>\\<CURRENTUSER>.ini"),
                                  QStringLiteral("<%TOOLDATA%>\\cache\\*.tmp"),
                                  QStringLiteral("<%NOSUCHVARIABLE%>\\x")};
    description.misc.openProgram = OptionalProgram{QStringLiteral("<%TOOLDATA%>\\tool")};
    description.uninstallRunPrograms = {{QStringLiteral("<%TOOLDATA%>\\tool --forget"), true},
                                        {QStringLiteral("rm -f x"), false}};
    InstallLog log(clock_);
    const UninstallInformation information = uninstallInformation(session_, {}, log);
    EXPECT_EQ(information.files, (QStringList{in("d/cache/*.tmp"), in("opt/Tool/root.ini")}));
    EXPECT_EQ(information.mainProgram, in("d/tool"));
    EXPECT_EQ(information.runPrograms,
              (QStringList{in("d/tool") + QStringLiteral(" --forget <NOWAIT>"),
                           QStringLiteral("rm -f x")}));
}

struct IconCase {
    const char* name;
    QString arpIcon;
    QString displayIcon; // relative to the test folder; empty: none
};

class UninstallIcon : public UninstallPaths, public testing::WithParamInterface<IconCase> {};

// The entry's icon is a file path in which only the program folder is put.
TEST_P(UninstallIcon, TakesOnlyTheProgramFolder) {
    session_.description.misc.arpIcon = GetParam().arpIcon;
    InstallLog log(clock_);
    writeUninstallEntry(session_, in("opt/Tool/Uninstall-Tool.exe"), in("opt/Tool/Ostrelun.dat"),
                        log);
    const std::optional<RegistryValue> icon =
        registry_.value(RegistryRoot::CurrentUser, uninstallEntryKey(QStringLiteral("Tool 2")),
                        QStringLiteral("DisplayIcon"));
    if (GetParam().displayIcon.isEmpty())
        EXPECT_FALSE(icon);
    else
        EXPECT_EQ(icon, RegistryValue::string(in(GetParam().displayIcon.toUtf8().constData())));
}

INSTANTIATE_TEST_SUITE_P(
    Icons, UninstallIcon,
    testing::Values(IconCase{"ProgramFolder", "<PROGRAMFOLDER>\\tool.png", "opt/Tool/tool.png"},
                    IconCase{"OtherToken", "<%TOOLDATA%>\\tool.png", {}}, IconCase{"None", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
