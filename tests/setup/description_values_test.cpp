// What parsing a setup description reads from each section, and the defaults it keeps.
#include "setup/engine/description_parser.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given bodies in the two required sections, appends more, and splits at line feeds. A
// fault in the text makes parseSetupDescription throw, which fails the calling test.
SetupDescription parse(const QString& programInfo, const QString& install,
                       const QString& more = {}) {
    const QString text = QStringLiteral("<PROGRAMINFO>\n") + programInfo +
                         QStringLiteral("\n</PROGRAMINFO>\n<INSTALL>\n") + install +
                         QStringLiteral("\n</INSTALL>\n") + more;
    return parseSetupDescription(text.split(QLatin1Char('\n')));
}

// Keeps a valid name and file line, so only the added section varies. Both %1 places take the
// section name.
SetupDescription withSection(const QString& section, const QString& body) {
    return parse(QStringLiteral("NAME:Tallyhour"), QStringLiteral("app <TO> <PROGRAMFOLDER>"),
                 QStringLiteral("<%1>\n%2\n</%1>\n").arg(section, body));
}

// Only the two required keys are given, so each expectation is a default. The initial folder
// repeats the name, and the start-menu check is hidden yet its value is set. There is no
// animation, memory or open-program value, and the single file line gets error mode 1 and
// overwrite mode 0.
TEST(DescriptionDefaults, MinimalDescriptionKeepsEveryDefault) {
    const SetupDescription d =
        parse(QStringLiteral("NAME:Tallyhour"), QStringLiteral("app <TO> <PROGRAMFOLDER>"));
    EXPECT_EQ(d.program.name, QStringLiteral("Tallyhour"));
    EXPECT_EQ(d.program.displayVersion(), QString());
    EXPECT_EQ(d.program.initialFolder, QStringLiteral("Tallyhour"));
    EXPECT_TRUE(d.program.initialBasePath.isEmpty());
    EXPECT_TRUE(d.program.hasUninstallSupport());
    EXPECT_EQ(d.program.type, InstallType::Application);
    EXPECT_EQ(d.program.upgradeFolderMode, 1);
    EXPECT_EQ(d.prerequisites.adminByNonAdmin, 1);
    EXPECT_EQ(d.prerequisites.adminByNonAdminBackup, 3);
    EXPECT_FALSE(d.prerequisites.memory.has_value());
    EXPECT_EQ(d.gui.guiType, GuiType::Auto);
    EXPECT_TRUE(d.gui.programsCheckVisible && d.gui.programsCheckValue);
    EXPECT_TRUE(d.gui.desktopCheckVisible && d.gui.desktopCheckValue);
    EXPECT_FALSE(d.gui.startMenuCheckVisible);
    EXPECT_TRUE(d.gui.startMenuCheckValue);
    EXPECT_EQ(d.gui.hiResolutionScale, 1);
    EXPECT_FALSE(d.gui.showAnimation.has_value());
    EXPECT_TRUE(d.gui.showProgressBar && d.gui.showTaskProgressBar);
    EXPECT_FALSE(d.gui.forceOldProgressBar);
    EXPECT_TRUE(d.misc.showSuccessful);
    EXPECT_TRUE(d.misc.forceShellUpdate);
    EXPECT_FALSE(d.misc.openProgram.has_value());
    ASSERT_EQ(d.files.size(), 1);
    EXPECT_EQ(d.files.first().errorMode, 1);
    EXPECT_EQ(d.files.first().overwriteMode, 0);
}

TEST(DescriptionProgramInfo, NameAndVersionMustStartTheLine) {
    // Leading blanks and lower case still count as the start of the line. A word before the key
    // does not, so PRODUCT VERSION below sets nothing.
    SetupDescription d = parse(QStringLiteral("   name:TallyHour Pro\n  Version:1.3.9.49"),
                               QStringLiteral("app <TO> <PROGRAMFOLDER>"));
    EXPECT_EQ(d.program.name, QStringLiteral("TallyHour Pro"));
    EXPECT_EQ(d.program.version, QStringLiteral("1.3.9.49"));
    EXPECT_EQ(d.program.displayVersion(), QStringLiteral(" 1.3.9.49"));
    EXPECT_EQ(d.program.initialFolder, QStringLiteral("TallyHour Pro 1.3.9.49"));

    d = parse(QStringLiteral("NAME:x\nPRODUCT VERSION:2.0"),
              QStringLiteral("a <TO> <PROGRAMFOLDER>"));
    EXPECT_EQ(d.program.version, QString());

    // A version of blanks only counts as none, so the folder is the bare name.
    d = parse(QStringLiteral("NAME:x\nVERSION:    "), QStringLiteral("a <TO> <PROGRAMFOLDER>"));
    EXPECT_EQ(d.program.displayVersion(), QString());
    EXPECT_EQ(d.program.initialFolder, QStringLiteral("x"));
}

TEST(DescriptionProgramInfo, KeysTakeTheirLastValue) {
    // Single keys keep their last value while list keys collect every line. INITIALFOLDER and the
    // <RUN> program lose their leading backslash, and UPGRADEFOLDERMODE reads the number at the
    // start of " 2x". NOINSTALL here and NOINSTALLOS in PREREQUISITES fill one list, split at
    // commas, trimmed and upper-cased.
    const SetupDescription d = parse(
        QStringLiteral("NAME:first\nNAME:second\nINITIALFOLDER:\\Vendor\\App\nTYPE:patch\n"
                       "TYPE:APPWITHUPGRADE\nUNINSTALLSUPPORT:0\nUPGRADEFOLDERMODE: 2x\n"
                       "PATCHTHIS: A\nPATCHTHIS: B\nNOINSTALL: 95, xp\n"
                       "UPGRADETHIS: {OLD-1} <RUN> \\tools\\migrate.exe\nUPGRADETHIS:{OLD-2}\n"
                       "INSTALLAS64BIT:1\nUPGRADELEAVEOLDREGISTRY:1"),
        QStringLiteral("a <TO> <PROGRAMFOLDER>"),
        QStringLiteral("<PREREQUISITES>\nNOINSTALLOS: VISTA,7\n</PREREQUISITES>"));
    EXPECT_EQ(d.program.name, QStringLiteral("second"));
    EXPECT_EQ(d.program.initialFolder, QStringLiteral("Vendor\\App"));
    EXPECT_EQ(d.program.type, InstallType::AppWithUpgrade);
    EXPECT_FALSE(d.program.hasUninstallSupport());
    EXPECT_EQ(d.program.upgradeFolderMode, 2);
    EXPECT_EQ(d.program.patchThis, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(d.prerequisites.noInstallOs,
              QStringList({QStringLiteral("95"), QStringLiteral("XP"), QStringLiteral("VISTA"),
                           QStringLiteral("7")}));
    // Each UPGRADETHIS line adds an entry; without <RUN>, its program stays empty.
    ASSERT_EQ(d.program.upgradeThis.size(), 2);
    EXPECT_EQ(d.program.upgradeThis.at(0).product, QStringLiteral("{OLD-1}"));
    EXPECT_EQ(d.program.upgradeThis.at(0).runProgram, QStringLiteral("tools\\migrate.exe"));
    EXPECT_EQ(d.program.upgradeThis.at(1).runProgram, QString());
    // INSTALLAS64BIT sets the 64-bit registry flag as well.
    EXPECT_TRUE(d.program.installAs64Bit);
    EXPECT_TRUE(d.program.processRegistryAs64Bit);
    // UPGRADELEAVEOLDREGISTRY:1 leaves upgradeLeaveOld false: its text contains UPGRADELEAVEOLD,
    // but not UPGRADELEAVEOLD followed by a colon.
    EXPECT_FALSE(d.program.upgradeLeaveOld);
    EXPECT_TRUE(d.program.upgradeLeaveOldRegistry);
}

TEST(DescriptionProgramInfo, Patch5xFormatUsesTheVersionAsTitle) {
    // With TYPE:PATCH and this flag, the VERSION text becomes the name and the version is left
    // empty.
    const SetupDescription d =
        parse(QStringLiteral("NAME:Tallyhour\nVERSION:Tallyhour 1.3 Fix 2\nTYPE:PATCH\n"
                             "PATCH5XFORMATFLAG:1"),
              QStringLiteral("a <TO> <PROGRAMFOLDER>"));
    EXPECT_EQ(d.program.name, QStringLiteral("Tallyhour 1.3 Fix 2"));
    EXPECT_EQ(d.program.version, QString());
}

TEST(DescriptionSections, LaterMarkerCounts) {
    // Of two PROGRAMINFO sections, the second supplies the name.
    const QString text = QStringLiteral("<PROGRAMINFO>\nNAME:early\n</PROGRAMINFO>\n"
                                        "<PROGRAMINFO>\nNAME:late\n</PROGRAMINFO>\n"
                                        "<INSTALL>\na <TO> <PROGRAMFOLDER>\n</INSTALL>");
    EXPECT_EQ(parseSetupDescription(text.split(QLatin1Char('\n'))).program.name,
              QStringLiteral("late"));
}

TEST(DescriptionInstall, FileLinesKeepTheirModesAndNameTheirTargets) {
    // Five lines hold <TO>, yet four entries result: the line whose source names the update module
    // is dropped, and the line with no <TO> is ignored. Sources gain a leading backslash, and a
    // target that is only a folder gets the source name appended. OVERWRITE and ERRORGENERATE
    // change only the lines after them, so the first line keeps 0 and 1 while the second gets 2
    // and 0. <REG32> sets the registration and is cut from the target.
    const SetupDescription d =
        parse(QStringLiteral("NAME:x"),
              QStringLiteral("tallyhour <TO> <PROGRAMFOLDER>\n"
                             "OVERWRITE:2\nERRORGENERATE:0\n"
                             "\\language\\*.lng <TO> <PROGRAMFOLDER>\\language\n"
                             "docs\\*.* <RECURSIVE> <TO> <PROGRAMFOLDER>\\docs\\*.*\n"
                             "OstrelInternetUpdater.exe <TO> <PROGRAMFOLDER>\n"
                             "helper.dll <TO> <SYSTEMFOLDER>\\helper.dll <REG32>\n"
                             "this line has no target"));
    ASSERT_EQ(d.files.size(), 4);
    EXPECT_EQ(d.files[0].source, QStringLiteral("\\tallyhour"));
    EXPECT_EQ(d.files[0].target, QStringLiteral("<PROGRAMFOLDER>\\tallyhour"));
    EXPECT_EQ(d.files[0].overwriteMode, 0);
    EXPECT_EQ(d.files[0].errorMode, 1);
    EXPECT_EQ(d.files[1].target, QStringLiteral("<PROGRAMFOLDER>\\language\\*.lng"));
    EXPECT_TRUE(d.files[1].multiFile);
    EXPECT_EQ(d.files[1].overwriteMode, 2);
    EXPECT_EQ(d.files[1].errorMode, 0);
    EXPECT_TRUE(d.files[2].recursive);
    EXPECT_EQ(d.files[2].source, QStringLiteral("\\docs\\*.*"));
    EXPECT_EQ(d.files[2].target, QStringLiteral("<PROGRAMFOLDER>\\docs\\*.*"));
    EXPECT_EQ(d.files[3].target, QStringLiteral("<SYSTEMFOLDER>\\helper.dll"));
    EXPECT_EQ(d.files[3].registration, DllRegistration::Reg32);
}

TEST(DescriptionLinks, TagsAndDefaults) {
    // Of five lines, three are kept: one where <NAME> comes before <LOCATION> and one with no
    // <NAME> are dropped. Without <ICON> the icon is the target, and "tally.ico, 2" splits into
    // path and index. max reads as maximized, a web address gets no icon, and tags may stand
    // without surrounding blanks.
    const SetupDescription d = withSection(
        QStringLiteral("LINKS"),
        QStringLiteral(
            "<PROGRAMFOLDER>\\tallyhour <LOCATION> DESKTOPUSER <NAME> Tallyhour\n"
            "<PROGRAMFOLDER>\\tallyhour <LOCATION><&H26>\\Tools <NAME>Tally <ARGUMENTS> -x "
            "<ICON> <PROGRAMFOLDER>\\tally.ico, 2 <WINDOWSTATE> max <NOUAC>\n"
            "http://example.org/help <LOCATION> STARTMENUALL <NAME> Help\n"
            "<PROGRAMFOLDER>\\a <NAME> Wrong order <LOCATION> DESKTOPUSER\n"
            "<PROGRAMFOLDER>\\b <LOCATION> DESKTOPUSER"));
    ASSERT_EQ(d.shortcuts.size(), 3);
    const Shortcut& plain = d.shortcuts[0];
    EXPECT_EQ(plain.location, QStringLiteral("DESKTOPUSER"));
    EXPECT_EQ(plain.name, QStringLiteral("Tallyhour"));
    EXPECT_EQ(plain.icon, QStringLiteral("<PROGRAMFOLDER>\\tallyhour"));
    EXPECT_EQ(plain.iconIndex, 0);
    EXPECT_EQ(plain.windowState, WindowState::Normal);
    const Shortcut& full = d.shortcuts[1];
    EXPECT_EQ(full.location, QStringLiteral("<&H26>\\Tools"));
    EXPECT_EQ(full.arguments, QStringLiteral("-x"));
    EXPECT_EQ(full.icon, QStringLiteral("<PROGRAMFOLDER>\\tally.ico"));
    EXPECT_EQ(full.iconIndex, 2);
    EXPECT_EQ(full.windowState, WindowState::Maximized);
    EXPECT_TRUE(full.noUac);
    EXPECT_TRUE(d.shortcuts[2].webAddress);
    EXPECT_TRUE(d.shortcuts[2].icon.isEmpty());
}

TEST(DescriptionRegistry, StatementsInOrder) {
    // Statements keep their order across kinds. A <VALUE> without <TO> is kept but marked
    // incomplete rather than dropped, and none of these lines fills the uninstall list.
    const SetupDescription d = withSection(
        QStringLiteral("REGISTRY"),
        QStringLiteral(
            "CREATEKEY: HKEY_CURRENT_USER\\Software\\Tally\n"
            "SETKEYVALUE: HKEY_CURRENT_USER\\Software\\Tally <VALUE> Path <TO> "
            "<PROGRAMFOLDER>\\tallyhour <IF> <NOTEXIST>\n"
            "SETKEYVALUE: HKEY_CURRENT_USER\\Software\\Tally <VALUE>Runs<TO>5<TYPE>DWORD\n"
            "SETKEYVALUE: HKEY_CURRENT_USER\\Software\\Tally <VALUE> Missing\n"
            "DELETEVALUE: HKEY_CURRENT_USER\\Software\\Tally <VALUE> (DEFAULT)\n"
            "DELETEKEY: HKEY_CURRENT_USER\\Software\\Old"));
    ASSERT_EQ(d.registry.size(), 6);
    EXPECT_EQ(d.registry[0].kind, RegistryStatement::Kind::CreateKey);
    EXPECT_EQ(d.registry[0].keyPath, QStringLiteral("HKEY_CURRENT_USER\\Software\\Tally"));
    EXPECT_EQ(d.registry[1].data, QStringLiteral("<PROGRAMFOLDER>\\tallyhour"));
    EXPECT_EQ(d.registry[1].condition, RegistryStatement::Condition::IfNotExists);
    EXPECT_FALSE(d.registry[1].dword);
    EXPECT_EQ(d.registry[2].valueName, QStringLiteral("Runs"));
    EXPECT_EQ(d.registry[2].data, QStringLiteral("5"));
    EXPECT_TRUE(d.registry[2].dword);
    EXPECT_TRUE(d.registry[3].incomplete);
    EXPECT_FALSE(d.registry[2].incomplete);
    EXPECT_EQ(d.registry[4].valueName, QStringLiteral("(DEFAULT)"));
    EXPECT_EQ(d.registry[5].kind, RegistryStatement::Kind::DeleteKey);
    EXPECT_TRUE(d.uninstallRegistry.isEmpty());
}

TEST(DescriptionPrerequisites, AmountsAndCustomBlocks) {
    // Amounts keep their number as text, so 1.5 survives, and the unit letter is upper-cased and
    // may follow a blank. The IFCONDITION block may span lines and loses its OS- prefixes. The
    // registry check's type is upper-cased, while its <IF> condition stays as written.
    const SetupDescription d = withSection(
        QStringLiteral("PREREQUISITES"),
        QStringLiteral("RAM: 512 m\nHD:1.5G\nCPU:2000M\nCPUCOUNT:2\nVIDEORES:1024x768\n"
                       "VIDEOBIT:24\nALLOWNONADMIN:1\nADMINBYNONADMINBACKUP:0\n"
                       "CUSTOMPREREQUISITE: runtime\nIFCONDITION:\nOS-XP, OS-7\n/IFCONDITION\n"
                       "REQUIRES: Runtime 2\nFILE: <SYSTEMFOLDER>\\rt.dll >= 2.0\n"
                       "RUNFILE: redist\\rt-setup.exe\nRUNFILENOW:1\n"
                       "REGISTRY: HKEY_LOCAL_MACHINE\\SOFTWARE\\Rt <VALUE> Version <TYPE> string "
                       "<IF> >= 2\nMODETOUSE:1\n/CUSTOMPREREQUISITE"));
    const Prerequisites& p = d.prerequisites;
    ASSERT_TRUE(p.memory && p.diskSpace && p.cpuSpeed && p.videoResolution);
    EXPECT_EQ(p.memory->number, QStringLiteral("512"));
    EXPECT_EQ(p.memory->unit, QLatin1Char('M'));
    EXPECT_EQ(p.diskSpace->number, QStringLiteral("1.5"));
    EXPECT_EQ(p.cpuSpeed->unit, QLatin1Char('M'));
    EXPECT_EQ(p.cpuCount, 2);
    EXPECT_EQ(p.videoResolution->width, 1024);
    EXPECT_EQ(p.videoResolution->height, 768);
    EXPECT_EQ(p.videoBits, 24);
    EXPECT_EQ(p.allowNonAdmin, 1);
    EXPECT_EQ(p.adminByNonAdminBackup, 0);
    ASSERT_EQ(p.custom.size(), 1);
    const CustomPrerequisite& c = p.custom.first();
    EXPECT_EQ(c.title, QStringLiteral("runtime"));
    EXPECT_EQ(c.osConditions, QStringList({QStringLiteral("XP"), QStringLiteral("7")}));
    EXPECT_EQ(c.requires_, QStringLiteral("Runtime 2"));
    // Key lines hold their key anywhere: the "RUNFILE:" line holds "FILE:" too.
    EXPECT_EQ(c.files, QStringList({QStringLiteral("<SYSTEMFOLDER>\\rt.dll >= 2.0"),
                                    QStringLiteral("redist\\rt-setup.exe")}));
    EXPECT_EQ(c.runFile, QStringLiteral("redist\\rt-setup.exe"));
    EXPECT_TRUE(c.runFileNow);
    ASSERT_EQ(c.registryChecks.size(), 1);
    EXPECT_EQ(c.registryChecks.first().key, QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Rt"));
    EXPECT_EQ(c.registryChecks.first().type, QStringLiteral("STRING"));
    EXPECT_EQ(c.registryChecks.first().condition, QStringLiteral(">= 2"));
    EXPECT_EQ(c.modeToUse, 1);
}

TEST(DescriptionMiscellaneous, KeysBlocksAndRights) {
    // <UNCHECKED> clears the open-program check while the readme keeps the default, and <RANDOM>
    // gives the number after it. rem means removal, and right names given in any case come back in
    // their mixed-case spelling. The task kind and APPLIESTO are upper-cased, and the task's other
    // two lines, TaskName and Reboot, become its settings.
    const SetupDescription d = withSection(
        QStringLiteral("MISCELLANEOUS"),
        QStringLiteral("OPENPROGRAM: <PROGRAMFOLDER>\\tallyhour <UNCHECKED>\n"
                       "OPENREADME: <PROGRAMFOLDER>\\readme.txt\n"
                       "OPENURLINSTALL: http://example.org/thanks <RANDOM> 5\n"
                       "SETINSTALLEDPATCHIFEXIST: fix2\nKEEPLOGFILE:1\nSHOWSUCCESSFUL:0\nREBOOT:1\n"
                       "FILETYPEASSOCIATE: .tly <WITH> <PROGRAMFOLDER>\\tallyhour <NOUNINSTALL>\n"
                       "MODIFYRIGHTS: USERS <TYPE> rem <RIGHT> sebatchlogonright, "
                       "SeServiceLogonRight\n"
                       "TASKSCHEDULERITEM: create\nTaskName: nightly\nAPPLIESTO: admin\n"
                       "Reboot: 1\n/TASKSCHEDULERITEM\n"
                       "ACLITEM:\nACLOBJECT: <PROGRAMFOLDER>\nACLPERMISSION: READ\n/ACLITEM"));
    const Miscellaneous& m = d.misc;
    ASSERT_TRUE(m.openProgram && m.openReadme);
    EXPECT_EQ(m.openProgram->path, QStringLiteral("<PROGRAMFOLDER>\\tallyhour"));
    EXPECT_FALSE(m.openProgram->checked);
    EXPECT_TRUE(m.openReadme->checked);
    EXPECT_EQ(m.openUrlInstall, QStringLiteral("http://example.org/thanks"));
    EXPECT_EQ(m.openUrlRandom, 5);
    EXPECT_EQ(m.setInstalledPatchIfExist, QStringLiteral("fix2"));
    EXPECT_TRUE(m.keepLogFile);
    EXPECT_FALSE(m.showSuccessful);
    EXPECT_EQ(m.reboot, 1); // the task's "Reboot:" line belongs to the task
    ASSERT_EQ(m.fileTypes.size(), 1);
    EXPECT_TRUE(m.fileTypes.first().noUninstall);
    ASSERT_EQ(m.rightsChanges.size(), 1);
    EXPECT_EQ(m.rightsChanges.first().account, QStringLiteral("USERS"));
    EXPECT_FALSE(m.rightsChanges.first().add);
    EXPECT_EQ(m.rightsChanges.first().rights, QStringList({QStringLiteral("SeBatchLogonRight"),
                                                           QStringLiteral("SeServiceLogonRight")}));
    ASSERT_EQ(m.tasks.size(), 1);
    EXPECT_EQ(m.tasks.first().kind, QStringLiteral("CREATE"));
    EXPECT_EQ(m.tasks.first().appliesTo, QStringLiteral("ADMIN"));
    EXPECT_EQ(m.tasks.first().settings.size(), 2);
    ASSERT_EQ(m.aclItems.size(), 1);
    EXPECT_EQ(m.aclItems.first().object, QStringLiteral("<PROGRAMFOLDER>"));
    EXPECT_EQ(m.aclItems.first().permission, QStringLiteral("READ"));
}

TEST(DescriptionTexts, MessagesDisclaimerRunProgramsPublisher) {
    // Message blocks stand outside any section, keep the text that follows the key on their first
    // line, and join lines with CR LF; an empty first line adds nothing. Disclaimer lines are
    // trimmed and each followed by CR LF, blank ones included, while the <USE> and DISCLAIMERTYPE
    // lines stay out of the text. Run-program lines lose a leading backslash and the <nowait> tag,
    // and blank lines are skipped.
    const SetupDescription d = parse(
        QStringLiteral("NAME:Tally"), QStringLiteral("a <TO> <PROGRAMFOLDER>"),
        QStringLiteral("<GUI>\nGUITYPE:wizard\nMSGONFOLDERCHANGE:Pick a folder.\n</GUI>\n"
                       "MSGONSTARTUP:Hello\nsecond line\n/ENDMSGONSTARTUP\n"
                       "MSGONSUCCESSEND:\nDone.\n/ENDMSGONSUCCESSEND\n"
                       "<DISCLAIMER>\nGERMAN <USE> lizenz.txt\nDEFAULT <USE> licence.txt\n"
                       "DISCLAIMERTYPE:1\n  Read this.  \n\n</DISCLAIMER>\n"
                       "<RUNPROGRAMS>\n\\<PROGRAMFOLDER>\\setup-db --init <nowait>\n\n"
                       "<PROGRAMFOLDER>\\check\n</RUNPROGRAMS>\n"
                       "<PUBLISHERINFO>\nPUBLISHER:My Company\nPUBLISHERURL: "
                       "http://www.yourcompany.com\nSUPPORTURL:https://help.example.org\n"
                       "</PUBLISHERINFO>\n<DISTRIBUTION>\nCOMPANYNAME:Ostrel\n</DISTRIBUTION>\n"));
    EXPECT_EQ(d.gui.guiType, GuiType::Wizard1);
    EXPECT_EQ(d.messages.onFolderChange, QStringLiteral("Pick a folder."));
    EXPECT_EQ(d.messages.onStartup, QStringLiteral("Hello\r\nsecond line"));
    EXPECT_EQ(d.messages.onSuccessEnd, QStringLiteral("Done."));
    EXPECT_EQ(d.disclaimer.files.value(QStringLiteral("GERMAN")), QStringLiteral("lizenz.txt"));
    EXPECT_EQ(d.disclaimer.files.value(QStringLiteral("DEFAULT")), QStringLiteral("licence.txt"));
    EXPECT_EQ(d.disclaimer.type, 1);
    EXPECT_EQ(d.disclaimer.inlineText, QStringLiteral("Read this.\r\n\r\n"));
    ASSERT_EQ(d.runPrograms.size(), 2);
    EXPECT_EQ(d.runPrograms[0].commandLine, QStringLiteral("<PROGRAMFOLDER>\\setup-db --init"));
    EXPECT_TRUE(d.runPrograms[0].noWait);
    EXPECT_FALSE(d.runPrograms[1].noWait);
    // The publisher name and URL given here are read as empty, while the support URL and the
    // DISTRIBUTION company name are kept.
    EXPECT_EQ(d.publisher.publisher, QString());
    EXPECT_EQ(d.publisher.publisherUrl, QString());
    EXPECT_EQ(d.publisher.supportUrl, QStringLiteral("https://help.example.org"));
    EXPECT_EQ(d.publisher.companyName, QStringLiteral("Ostrel"));
}

// ---- which lines set which keys ----

struct KeyLineCase {
    const char* name;
    const char* section;
    const char* body;
    // Runs against the parsed result. It is a plain function pointer, so only captureless lambdas
    // fit.
    void (*check)(const SetupDescription& d);
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const KeyLineCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyLineTest : public testing::TestWithParam<KeyLineCase> {};

// The section name and body are converted from UTF-8 and added after the required sections; check
// then inspects the result.
TEST_P(KeyLineTest, SetsTheKeysItHolds) {
    GetParam().check(
        withSection(QString::fromUtf8(GetParam().section), QString::fromUtf8(GetParam().body)));
}

// Cases on how keys are found in a line: a key matches after other words and in any case, but only
// with its colon right after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyLineTest,
    testing::Values(
        KeyLineCase{"patch_if_exist_line_sets_both_patch_keys", "MISCELLANEOUS",
                    "SETINSTALLEDPATCHIFEXIST: fix2",
                    [](const SetupDescription& d) {
                        EXPECT_EQ(d.misc.setInstalledPatchIfExist, QStringLiteral("fix2"));
                        // One line fills both patch fields with the same value.
                        EXPECT_EQ(d.misc.setInstalledPatch, QStringLiteral("fix2"));
                    }},
        KeyLineCase{"patch_line_sets_only_its_key", "MISCELLANEOUS", "SetInstalledPatch: fix1",
                    [](const SetupDescription& d) {
                        EXPECT_EQ(d.misc.setInstalledPatch, QStringLiteral("fix1"));
                        // The plain key, written in mixed case, leaves the IFEXIST field empty.
                        EXPECT_EQ(d.misc.setInstalledPatchIfExist, QString());
                    }},
        KeyLineCase{"later_patch_line_wins", "MISCELLANEOUS",
                    "SETINSTALLEDPATCH: fix1\nSETINSTALLEDPATCHIFEXIST: fix2",
                    [](const SetupDescription& d) {
                        // Both lines write the plain patch field, so the later line's value stays.
                        EXPECT_EQ(d.misc.setInstalledPatch, QStringLiteral("fix2"));
                    }},
        KeyLineCase{
            "patch_name_without_colon_is_no_key", "MISCELLANEOUS",
            "SETINSTALLEDPATCH fix1\nSETINSTALLEDPATCHES fix3",
            [](const SetupDescription& d) { EXPECT_EQ(d.misc.setInstalledPatch, QString()); }},
        KeyLineCase{"section_key_after_other_text", "MISCELLANEOUS", "note KEEPLOGFILE:1",
                    [](const SetupDescription& d) { EXPECT_TRUE(d.misc.keepLogFile); }},
        KeyLineCase{"longer_key_is_not_its_prefix", "PREREQUISITES",
                    "CPUCOUNT:4\nADMINBYNONADMINBACKUP:0",
                    [](const SetupDescription& d) {
                        // CPU: does not occur inside CPUCOUNT:4, so the speed stays unset.
                        EXPECT_FALSE(d.prerequisites.cpuSpeed.has_value());
                        EXPECT_EQ(d.prerequisites.cpuCount, 4);
                        // ADMINBYNONADMINBACKUP:0 does not hold ADMINBYNONADMIN followed by a
                        // colon, so that key keeps its default of 1.
                        EXPECT_EQ(d.prerequisites.adminByNonAdmin, 1);
                    }},
        KeyLineCase{"block_keys_after_other_text", "PREREQUISITES",
                    "CUSTOMPREREQUISITE: rt\nComponent REQUIRES: Runtime 2\n"
                    "  then MODETOUSE: 3\n/CUSTOMPREREQUISITE",
                    [](const SetupDescription& d) {
                        ASSERT_EQ(d.prerequisites.custom.size(), 1);
                        // Inside the block, REQUIRES and MODETOUSE are also found after other
                        // words.
                        EXPECT_EQ(d.prerequisites.custom[0].requires_, QStringLiteral("Runtime 2"));
                        EXPECT_EQ(d.prerequisites.custom[0].modeToUse, 3);
                    }},
        KeyLineCase{"block_download_file_line_is_a_file_check_too", "PREREQUISITES",
                    "CUSTOMPREREQUISITE: rt\nIUFILE: rt.xml\n/CUSTOMPREREQUISITE",
                    [](const SetupDescription& d) {
                        ASSERT_EQ(d.prerequisites.custom.size(), 1);
                        // IUFILE: contains FILE:, so its value is also added as a file check, as
                        // RUNFILE is in the prerequisites test.
                        EXPECT_EQ(d.prerequisites.custom[0].iuFile, QStringLiteral("rt.xml"));
                        EXPECT_EQ(d.prerequisites.custom[0].files,
                                  QStringList{QStringLiteral("rt.xml")});
                    }},
        KeyLineCase{"condition_list_closed_on_its_own_line", "PREREQUISITES",
                    "CUSTOMPREREQUISITE: rt\nIFCONDITION: OS-XP, OS-7 /IFCONDITION\n"
                    "REQUIRES: Runtime\n/CUSTOMPREREQUISITE",
                    [](const SetupDescription& d) {
                        ASSERT_EQ(d.prerequisites.custom.size(), 1);
                        // A list closed on the same line ends there, so the next line is read as
                        // REQUIRES rather than as a condition.
                        EXPECT_EQ(d.prerequisites.custom[0].osConditions,
                                  QStringList({QStringLiteral("XP"), QStringLiteral("7")}));
                        EXPECT_EQ(d.prerequisites.custom[0].requires_, QStringLiteral("Runtime"));
                    }},
        KeyLineCase{"task_keys_after_other_text", "MISCELLANEOUS",
                    "TASKSCHEDULERITEM: CREATE\nrun it APPLIESTO: admin\nTaskName: x\n"
                    "/TASKSCHEDULERITEM",
                    [](const SetupDescription& d) {
                        ASSERT_EQ(d.misc.tasks.size(), 1);
                        EXPECT_EQ(d.misc.tasks[0].appliesTo, QStringLiteral("ADMIN"));
                        ASSERT_EQ(d.misc.tasks[0].settings.size(), 1);
                        // The APPLIESTO line found after other words is not kept as a setting,
                        // which leaves only TaskName.
                        EXPECT_EQ(d.misc.tasks[0].settings[0].first, QStringLiteral("TaskName"));
                    }},
        KeyLineCase{"disclaimer_type_is_no_inline_text", "DISCLAIMER",
                    "Read this.\nDISCLAIMERTYPE: 1",
                    [](const SetupDescription& d) {
                        EXPECT_EQ(d.disclaimer.type, 1);
                        // DISCLAIMERTYPE after the text sets the type and adds nothing to the
                        // inline text.
                        EXPECT_EQ(d.disclaimer.inlineText, QStringLiteral("Read this.\r\n"));
                    }}),
    [](const testing::TestParamInfo<KeyLineCase>& info) { return std::string(info.param.name); });

// The update module comes from the installer itself: a file line whose source names it is
// dropped, one whose target only names it is copied.
TEST(DescriptionInstall, UpdateModuleLineIsDroppedByItsSourceOnly) {
    // The match ignores case and folders. The lower-case name under \bin is dropped, and so is the
    // one ending in upper-case EXE; only the line naming it as its target is kept.
    const SetupDescription d =
        parse(QStringLiteral("NAME:x"),
              QStringLiteral("\\bin\\ostrelinternetupdater.exe <TO> <PROGRAMFOLDER>\\updater.exe\n"
                             "updater.exe <TO> <PROGRAMFOLDER>\\OstrelInternetUpdater.exe\n"
                             "OstrelInternetUpdater.EXE <TO> <PROGRAMFOLDER>"));
    ASSERT_EQ(d.files.size(), 1);
    EXPECT_EQ(d.files[0].source, QStringLiteral("\\updater.exe"));
    EXPECT_EQ(d.files[0].target, QStringLiteral("<PROGRAMFOLDER>\\OstrelInternetUpdater.exe"));
}

TEST(DescriptionPasses, SecondPassKeepsTheGuiTypeOfTheFirst) {
    const QStringList lines =
        QStringLiteral("<PROGRAMINFO>\nNAME:x\n</PROGRAMINFO>\n<INSTALL>\na <TO> <PROGRAMFOLDER>\n"
                       "</INSTALL>\n<GUI>\nGUITYPE:CLASSIC\n</GUI>")
            .split(QLatin1Char('\n'));
    SetupDescription first = parseSetupDescription(lines);
    EXPECT_EQ(first.gui.guiType, GuiType::Classic);
    first.gui.guiType = GuiType::Wizard3; // as resolved after the first pass
    // parseSetupDescriptionAgain keeps the GUI type of the result it is given instead of reading
    // GUITYPE:CLASSIC again.
    EXPECT_EQ(parseSetupDescriptionAgain(lines, first).gui.guiType, GuiType::Wizard3);
}

TEST(DescriptionFileSafeName, DropsEveryUnsafeCharacter) {
    // Only letters, non-ASCII ones such as Ä included, digits, hyphen and underscore remain.
    // Blanks, dots, brackets and other punctuation are dropped, so "Tally hour 1.3 (beta)!"
    // becomes Tallyhour13beta and a name of punctuation only becomes empty.
    EXPECT_EQ(fileSafeName(QStringLiteral("Tally hour 1.3 (beta)!")),
              QStringLiteral("Tallyhour13beta"));
    EXPECT_EQ(fileSafeName(QStringLiteral(" .<>}{[]()!@#$%^&*;:,?/\\'+~`\"")), QString());
    EXPECT_EQ(fileSafeName(QStringLiteral("Zeit-Erfassung_Ä")), QStringLiteral("Zeit-Erfassung_Ä"));
}

} // namespace
