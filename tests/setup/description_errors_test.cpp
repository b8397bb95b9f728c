// Every fault that parsing a setup description finds ends the run with exit code 2 and its own
// message: description text in, message and exit code out.
#include "setup/engine/description_parser.h"
#include "setup/engine/installer_stop.h"

#include <gtest/gtest.h>

namespace {

// One parameter of the suite. name becomes the test-name suffix, and text is the whole description
// before it is split at line feeds. message must equal the stop's message character for character,
// including the differing case of the file-name prefix across messages.
struct ErrorCase {
    const char* name;
    QString text;
    QString message;
};

// Builds a description with both required sections around the given bodies and appends more after
// them. For programInfo "NAME:x" and install "a <TO> <PROGRAMFOLDER>", the result is the
// PROGRAMINFO block holding NAME:x, then the INSTALL block holding the file line, with each marker
// on its own line. Because the text ends in a line feed, splitting it yields a final empty line.
QString description(const QString& programInfo, const QString& install, const QString& more = {}) {
    return QStringLiteral("<PROGRAMINFO>\n") + programInfo + QStringLiteral("\n</PROGRAMINFO>\n") +
           QStringLiteral("<INSTALL>\n") + install + QStringLiteral("\n</INSTALL>\n") + more;
}

// Keeps a valid name and one file line, so the only fault is in the added section. arg fills both
// %1 places with the section name, so section PREREQUISITES and body RAM:512 add an opening tag,
// the body line and the matching closing tag.
QString withSection(const QString& section, const QString& body) {
    return description(QStringLiteral("NAME:Tallyhour"), QStringLiteral("app <TO> <PROGRAMFOLDER>"),
                       QStringLiteral("<%1>\n%2\n</%1>\n").arg(section, body));
}

// Expected whenever either section is absent or has no closing marker. That also covers an empty
// text and bytes that hold no markers at all.
const QString kSections =
    QStringLiteral("Setup Error: The Setup definition file is missing the "
                   "<PROGRAMINFO> and/or <INSTALL> sections.  Setup aborted.");
const QString kMissingValues = QStringLiteral("Setup Error: The Setup definition file is missing "
                                              "some of the values it needs. Setup aborted.");
// Shared by three cases: no NAME key at all, the key preceded by another word on its line, and a
// value made only of blanks.
const QString kName = QStringLiteral("Ostrelset.dat error: You are missing the required NAME "
                                     "statement in the <PROGRAMINFO> section.");
// Only the tail of the message: each case puts the key as the message begins it, HD: or RAM:, in
// front of this text.
const QString kSizeUnit = QStringLiteral(" setting must specify B,K,M, or G (for bytes, "
                                         "kilobytes, megabytes, gigabytes) after number");
// Also a tail. The key in front of it is upper case even where the description spells it in lower
// case, as the ieversion case shows.
const QString kObsolete = QStringLiteral(" is no longer supported in Ostrel Setup. Its "
                                         "functionality is implemented elsewhere. Please read the "
                                         "Version Changes section of Ostrel Setup Help for v6.0.");
const QString kRightValue = QStringLiteral("Ostrelset.dat ERROR: A <RIGHT> setting in a "
                                           "MODIFYRIGHTS statement contains an invalid value.");
// Both a MODIFYRIGHTS line with no <RIGHT> tag and one where <RIGHT> comes before <TYPE> end with
// this message.
const QString kRightMissing = QStringLiteral(
    "Ostrelset.dat ERROR: You are missing a <RIGHT> setting in a MODIFYRIGHTS statement, or the "
    "<RIGHT> setting is incorrectly before the <TYPE> setting.");
// Used when <TYPE> is absent, and also when its value neither adds nor removes, such as SET.
const QString kTypeMissing = QStringLiteral("Ostrelset.dat ERROR: You are missing a <TYPE> "
                                            "setting in a MODIFYRIGHTS statement.");

// Reuses one valid name line and one valid file line, so each case differs from an accepted
// description in a single place.
std::vector<ErrorCase> errorCases() {
    const QString name = QStringLiteral("NAME:Tallyhour");
    const QString file = QStringLiteral("app <TO> <PROGRAMFOLDER>");
    // Several cases check that a rule holds beyond its plainest form. The system-folder wildcard
    // rule matches the lower-case 64-bit folder tag with a subfolder after it, and the unit check
    // rejects an empty RAM value. ACLITEM fails even for a properly closed block when
    // UNINSTALLSUPPORT is 0, and <recursive> is caught in lower case.
    return {
        {"NoProgramInfo", QStringLiteral("<INSTALL>\napp <TO> <PROGRAMFOLDER>\n</INSTALL>"),
         kSections},
        {"ProgramInfoNotClosed",
         QStringLiteral("<PROGRAMINFO>\nNAME:x\n<INSTALL>\napp <TO> <PROGRAMFOLDER>\n</INSTALL>"),
         kSections},
        {"InstallNotClosed", QStringLiteral("<PROGRAMINFO>\nNAME:x\n</PROGRAMINFO>\n<INSTALL>\n"),
         kSections},
        {"EmptyDocument", QString(), kSections},
        {"Garbage", QStringLiteral("\x01\x02 garbage\n\xFF\xFE ??"), kSections},
        {"NoName", description(QStringLiteral("VERSION:1.0"), file), kName},
        {"NameNotAtLineStart", description(QStringLiteral("PRODUCT NAME:Tallyhour"), file), kName},
        {"BlankName", description(QStringLiteral("NAME:   "), file), kName},
        {"NoFileLine", description(name, QStringLiteral("OVERWRITE:1")), kMissingValues},
        {"EmptyInstall", description(name, QString()), kMissingValues},
        {"WildcardIntoSystemFolder",
         description(name, QStringLiteral("lib\\*.* <TO> <SYSTEMFOLDER>")),
         QStringLiteral("Ostrelset.dat error: You cannot use multi-file copy lines (i.e. *.*) "
                        "with files going into the System folder.  You must list any System "
                        "files one by one.")},
        {"WildcardIntoSystemFolder64",
         description(name, QStringLiteral("*.dll <TO> <systemfolder64bit>\\sub")),
         QStringLiteral("Ostrelset.dat error: You cannot use multi-file copy lines (i.e. *.*) "
                        "with files going into the System folder.  You must list any System "
                        "files one by one.")},
        {"AdminBackupOne",
         withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("ADMINBYNONADMINBACKUP:1")),
         QStringLiteral("OstrelSet.dat error: The ADMINBYNONADMINBACKUP setting can only be a 0, "
                        "2, or 3. See help for further info.")},
        {"DiskWithoutUnit", withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("HD: 100")),
         QStringLiteral("HD:") + kSizeUnit},
        {"MemoryWithoutUnit",
         withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("RAM:512")),
         QStringLiteral("RAM:") + kSizeUnit},
        {"MemoryEmpty", withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("RAM:")),
         QStringLiteral("RAM:") + kSizeUnit},
        {"CpuInKilohertz", withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("CPU:2K")),
         QStringLiteral("CPU: setting must specify M or G (for megahertz or gigahertz) after "
                        "number")},
        {"VideoResolutionForm",
         withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("VIDEORES:800*600")),
         QStringLiteral("VIDEORES: setting must be in format like 800x600, etc.")},
        {"DotNetVersion",
         withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("DOTNETVERSION:2.0")),
         QStringLiteral("DOTNETVERSION") + kObsolete},
        {"IeVersion", withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("ieversion:6")),
         QStringLiteral("IEVERSION") + kObsolete},
        {"FlashVersion",
         withSection(QStringLiteral("PREREQUISITES"), QStringLiteral("FLASHOCXVERSION:9")),
         QStringLiteral("FLASHOCXVERSION") + kObsolete},
        {"CustomPrerequisiteNotClosed",
         withSection(QStringLiteral("PREREQUISITES"),
                     QStringLiteral("CUSTOMPREREQUISITE: runtime\nREQUIRES: Runtime")),
         QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /CUSTOMPREREQUISITE line "
                        "in the <PREREQUISITES> section.")},
        {"RightNotKnown",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("MODIFYRIGHTS: USERS <TYPE> ADD <RIGHT> SeFlyPrivilege")),
         kRightValue},
        {"RightMissing",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("MODIFYRIGHTS: USERS <TYPE> ADD")),
         kRightMissing},
        {"RightBeforeType",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("MODIFYRIGHTS: USERS <RIGHT> SeBatchLogonRight <TYPE> ADD")),
         kRightMissing},
        {"TypeMissing",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("MODIFYRIGHTS: USERS <RIGHT> SeBatchLogonRight")),
         kTypeMissing},
        {"TypeNeitherAddNorRemove",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("MODIFYRIGHTS: USERS <TYPE> SET <RIGHT> SeBatchLogonRight")),
         kTypeMissing},
        {"TaskNotClosed",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("TASKSCHEDULERITEM: CREATE\nTaskName: nightly")),
         QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /TASKSCHEDULERITEM line "
                        "in the <MISCELLANEOUS> section.")},
        {"AclNotClosed",
         withSection(QStringLiteral("MISCELLANEOUS"),
                     QStringLiteral("ACLITEM:\nACLOBJECT: <PROGRAMFOLDER>")),
         QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /ACLITEM line in the "
                        "<MISCELLANEOUS> section.")},
        {"AclWithoutUninstallSupport",
         description(QStringLiteral("NAME:x\nUNINSTALLSUPPORT:0"), file,
                     QStringLiteral("<MISCELLANEOUS>\nACLITEM:\nACLMODE: GRANT\n/ACLITEM\n"
                                    "</MISCELLANEOUS>")),
         QStringLiteral("OSTRELSET.DAT ERROR: You must enable Uninstall Support in order to use "
                        "ACLITEM (Security Permissions).")},
        {"RecursiveUninstallFiles",
         withSection(QStringLiteral("UNINSTALLFILES"),
                     QStringLiteral("<PROGRAMFOLDER>\\logs\\*.* <recursive>")),
         QStringLiteral("Ostrelset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> "
                        "section.")},
        {"UpgraderInRunPrograms",
         withSection(QStringLiteral("RUNPROGRAMS"),
                     QStringLiteral("<PROGRAMFOLDER>\\OstrelUpgrader.exe /auto")),
         QStringLiteral("Ostrelset.dat ERROR: It appears that you have the upgrader program "
                        "running in the <RUNPROGRAMS> section.  Starting with version 3.0 of "
                        "Ostrel Setup, the upgrader program is NO LONGER USED! See the help file. "
                        "Ostrel Setup will now end.")},
    };
}

class DescriptionError : public testing::TestWithParam<ErrorCase> {};

// The description must be rejected by throwing InstallerStop. A normal return fails at once, and
// any other exception escapes the try and is reported by GoogleTest as an error of this test.
TEST_P(DescriptionError, EndsWithItsMessageAndExitCode2) {
    const QStringList lines = GetParam().text.split(QLatin1Char('\n'));
    try {
        parseSetupDescription(lines);
        FAIL() << "the description was accepted";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::DescriptionInvalid);
        EXPECT_EQ(stop.message(), GetParam().message);
    }
}

// The names come from ErrorCase::name, so they must stay unique and use only letters, digits and
// underscores, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Faults, DescriptionError, testing::ValuesIn(errorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The faults are found only where they count: the same texts elsewhere are accepted.
TEST(DescriptionErrorScope, FaultTextsOutsideTheirSectionAreAccepted) {
    // Every line here resembles a rejected case but sits where it is allowed: a wildcard copied
    // into the program folder, backup mode 2, sizes whose units are lower case or follow blanks, a
    // speed in G, a resolution with blanks around x, the upgrader named in UNINSTALLRUNPROGRAMS,
    // and HD: 100 after the last closing marker, outside any section.
    const QString text = description(
        QStringLiteral("NAME:Tallyhour"), QStringLiteral("lib\\*.* <TO> <PROGRAMFOLDER>\\lib"),
        QStringLiteral("<PREREQUISITES>\nADMINBYNONADMINBACKUP:2\nHD:10M\nRAM: 1 g\nCPU:2G\n"
                       "VIDEORES: 1024 x 768\n</PREREQUISITES>\n"
                       "<UNINSTALLRUNPROGRAMS>\nOstrelUpgrader.exe\n</UNINSTALLRUNPROGRAMS>\n"
                       "<RUNPROGRAMS>\n<PROGRAMFOLDER>\\app <NOWAIT>\n</RUNPROGRAMS>\n"
                       "HD: 100\n"));
    // Any InstallerStop or other exception fails the test here, so a check that ran outside its
    // own section would show up.
    EXPECT_NO_THROW(parseSetupDescription(text.split(QLatin1Char('\n'))));
}

} // namespace
