// Runs the built setup program as a caller would, in a sandbox of its own.
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected standard output of a help request, compared whole in SilentHelpGoesToStandardOutput and
// in the no-display help case. Every line ends with a newline, the last one included, so the
// comparison also checks the final line break and the blank lines between the blocks.
const QString kHelpText = QStringLiteral(
    "This installer was created with Ostrel Setup.\n"
    "See the Ostrel Setup web site for more information.\n"
    "\n"
    "Command-line switches:\n"
    "\n"
    "/PASSIVE - Perform passive install (just notice stating installing)\n"
    "/SILENT or /QUIET - Perform silent install (even if error)\n"
    "/NORESTART - For passive/silent installs, never auto restart the computer\n"
    "/NOAUTORUN - For passive/silent installs, do not auto run program at end of install\n"
    "/D=\"some path\" - For non-patch installs, specifies a different default installation "
    "folder\n"
    "/SHOWLOG - Always keep log file (even on success) and show when installer closes\n"
    "/CLEAR - Force allow a re-install even if installer thinks program already installed\n"
    "/ALLUSERS - Change all shortcuts to be for all users on the computer\n"
    "/CURRENTUSER - Change all shortcuts to be for the current user only\n"
    "/SRN - Do not create a system restore point\n"
    "/SRY - Attempt to create a system restore point\n"
    "/BYPASSCHECKS - Bypass most prerequisite checks\n"
    "/DIAG - Create and show a diagnostic log\n");

// Fixture that starts the built program named by SETUP_PROGRAM in a fresh sandbox. SetUp ends the
// test at once when the sandbox could not be made, so no run starts in a half-built tree.
class SetupProgramTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox_.isValid()); }

    // Runs with the sandbox's default environment and the sandbox root (an empty relative path) as
    // the current folder. Only the arguments vary.
    SetupSandbox::Run run(const QStringList& arguments) {
        return sandbox_.run(QStringLiteral(SETUP_PROGRAM), arguments, sandbox_.path({}));
    }
    // The sandbox's tmp folder, where silent runs started through run() are expected to leave
    // ostrelreturnerror.dat.
    QString tempFolder() const { return sandbox_.path(QStringLiteral("tmp")); }

    SetupSandbox sandbox_;
};

// /quiet comes before /?, yet the help still goes to standard output and the run ends with code 0.
TEST_F(SetupProgramTest, SilentHelpGoesToStandardOutput) {
    const SetupSandbox::Run run = this->run({QStringLiteral("/quiet"), QStringLiteral("/?")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, kHelpText);
}

// The error file is pre-filled with two stale lines, so the comparison proves that the run
// rewrites it rather than appending. With no description in the sandbox, the run ends with code 1,
// and the file then holds only the missing-files text and one newline.
TEST_F(SetupProgramTest, SilentRunWithoutDescriptionFailsWithTheErrorFile) {
    sandbox_.write(QStringLiteral("tmp/ostrelreturnerror.dat"),
                   "left from an earlier run\nsecond line\n");
    const SetupSandbox::Run run = this->run({QStringLiteral("/SILENT")});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("tmp/ostrelreturnerror.dat")),
              kFilesMissingText.toUtf8() + '\n');
    EXPECT_TRUE(run.output.isEmpty());
}

// ---- runs that need windows where there is no display ----

// A display number no X server listens on here.
QString unusedDisplay() {
    // Counts up from 90 and returns the first number whose socket file is absent from the host's
    // /tmp/.X11-unix. For example, when X90 exists but X91 does not, the result is ":91".
    for (int number = 90;; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

// One run of the program without a display. exitCode is the expected code, reasonMentions is a
// fragment that standard error must contain, and printsHelp says whether standard output must
// equal kHelpText or stay empty.
struct NoDisplayCase {
    const char* name;
    QStringList arguments;
    // Variables added to a run without any display.
    QList<std::pair<QString, QString>> variables;
    int exitCode;
    const char* reasonMentions;
    bool printsHelp;
};

// Lets gtest name a failing parameter by its case name instead of printing the struct's bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplayTest : public SetupProgramTest, public testing::WithParamInterface<NoDisplayCase> {};

// Qt would end the process with a fatal error (SIGABRT) when its platform cannot connect.
TEST_P(NoDisplayTest, EndsWithTheReasonInsteadOfAborting) {
    const NoDisplayCase& c = GetParam();
    // Starts from the sandbox's environment and adds each case's variables on top. This lets one
    // case point DISPLAY, QT_QPA_PLATFORM or WAYLAND_DISPLAY at something unusable.
    QProcessEnvironment environment = sandbox_.environment();
    for (const auto& [name, value] : c.variables)
        environment.insert(name, value);
    const SetupSandbox::Run run =
        sandbox_.run(QStringLiteral(SETUP_PROGRAM), c.arguments, sandbox_.path({}), environment);
    // A run that did not finish, or that crashed, fails here first, because its exit code would
    // say nothing.
    ASSERT_TRUE(run.finished);
    ASSERT_FALSE(run.crashed) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QLatin1String(c.reasonMentions))) << run.errors.toStdString();
    EXPECT_EQ(run.output, c.printsHelp ? kHelpText : QString());
    // None of these runs is silent, so no silent error file may appear in the temp folder.
    EXPECT_FALSE(
        QFile::exists(QDir(tempFolder()).filePath(QStringLiteral("ostrelreturnerror.dat"))))
        << "not a silent run";
}

// Every windowed case expects exit code 21 and the help case expects 0, while each names its cause
// on standard error: DISPLAY, the unopenable display, the xcb platform or the missing wayland-9
// socket.
INSTANTIATE_TEST_SUITE_P(
    Runs, NoDisplayTest,
    testing::Values(NoDisplayCase{"normal", {}, {}, 21, "DISPLAY", false},
                    NoDisplayCase{
                        "passive", {QStringLiteral("/PASSIVE")}, {}, 21, "DISPLAY", false},
                    NoDisplayCase{"help", {QStringLiteral("/?")}, {}, 0, "DISPLAY", true},
                    NoDisplayCase{"display_that_cannot_be_opened",
                                  {QStringLiteral("/passive")},
                                  {{QStringLiteral("DISPLAY"), unusedDisplay()}},
                                  21,
                                  "cannot be opened",
                                  false},
                    NoDisplayCase{"x11_platform_asked_for",
                                  {},
                                  {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
                                  21,
                                  "xcb",
                                  false},
                    NoDisplayCase{"wayland_socket_that_is_not_there",
                                  {},
                                  {{QStringLiteral("WAYLAND_DISPLAY"),
                                    QStringLiteral("/nonexistent/wayland-9")}},
                                  21,
                                  "wayland-9",
                                  false}),
    [](const testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

// ---- a description name that is not a regular file ----

struct NotAFileCase {
    const char* name;
    // Makes "source/Ostrelset.dat" something other than a regular file.
    void (*make)(const SetupSandbox& sandbox);
};

void PrintTo(const NotAFileCase& c, std::ostream* os) {
    *os << c.name;
}

class DescriptionNotAFileTest : public SetupProgramTest,
                                public testing::WithParamInterface<NotAFileCase> {};

// Reading a FIFO waits for a writer forever, and a device may never end: neither is a
// description, so the run ends at once as for a missing file.
TEST_P(DescriptionNotAFileTest, CountsAsNoDescription) {
    // The empty flag file is written first. As in the fixture, it lets a program without a payload
    // read a description from the source folder, so the run gets as far as opening Ostrelset.dat.
    sandbox_.write(QStringLiteral("source/bp-ostrelsetflag.dat"), {});
    // A failed ASSERT inside make ends only that function, so the test still starts the run and
    // reports both failures.
    GetParam().make(sandbox_);
    // The description path comes first and /SILENT after it, so the outcome is written to the
    // error file in tmp.
    const SetupSandbox::Run run = this->run(
        {sandbox_.path(QStringLiteral("source/Ostrelset.dat")), QStringLiteral("/SILENT")});
    // A FIFO with no writer, or an endless device, would keep a reading program going. Checking
    // finished separates that from a real exit before the code is compared.
    ASSERT_TRUE(run.finished) << "the run hung";
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(silentErrorLine(tempFolder()), kFilesMissingText);
}

// Converts a path into the local 8-bit file name bytes that mkfifo takes.
QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// fifo_in_another_case uses the upper-case name, so it also expects the program to match the
// description name without regard to case. The two link cases check that a symbolic link to a FIFO
// or to a device still counts as no description.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DescriptionNotAFileTest,
    testing::Values(
        NotAFileCase{
            "fifo",
            [](const SetupSandbox& sandbox) {
                ASSERT_EQ(
                    ::mkfifo(
                        encoded(sandbox.path(QStringLiteral("source/Ostrelset.dat"))).constData(),
                        0600),
                    0);
            }},
        NotAFileCase{
            "fifo_in_another_case",
            [](const SetupSandbox& sandbox) {
                ASSERT_EQ(
                    ::mkfifo(
                        encoded(sandbox.path(QStringLiteral("source/OSTRELSET.DAT"))).constData(),
                        0600),
                    0);
            }},
        NotAFileCase{"link_to_a_fifo",
                     [](const SetupSandbox& sandbox) {
                         // The FIFO itself lives in work, outside the source folder, so only the
                         // link carries the description's name.
                         const QString fifo = sandbox.path(QStringLiteral("work/fifo"));
                         ASSERT_EQ(::mkfifo(encoded(fifo).constData(), 0600), 0);
                         ASSERT_TRUE(QFile::link(
                             fifo, sandbox.path(QStringLiteral("source/Ostrelset.dat"))));
                     }},
        NotAFileCase{"link_to_a_device",
                     [](const SetupSandbox& sandbox) {
                         // /dev/zero never reaches end of file, so reading it whole would never
                         // end.
                         ASSERT_TRUE(
                             QFile::link(QStringLiteral("/dev/zero"),
                                         sandbox.path(QStringLiteral("source/Ostrelset.dat"))));
                     }},
        NotAFileCase{"folder",
                     [](const SetupSandbox& sandbox) {
                         ASSERT_TRUE(QDir(sandbox.path(QStringLiteral("source")))
                                         .mkdir(QStringLiteral("Ostrelset.dat")));
                     }}),
    [](const testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

// ---- an unusable TMPDIR ----

struct TempCase {
    const char* name;
    // The value for TMPDIR. It is made relative to the sandbox root when inSandbox is set.
    const char* tmpdir;
    bool inSandbox; // tmpdir names a place in the sandbox; else it is TMPDIR as it stands
    // Set for the read-only case. Root can write there anyway, so that case is skipped when the
    // effective uid is 0.
    bool needsUnprivilegedUser;
};

void PrintTo(const TempCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableTempFolderTest : public SetupProgramTest,
                               public testing::WithParamInterface<TempCase> {};

// The silent error file falls back to /tmp (under the system root), never to the current folder,
// which is the source folder by then.
TEST_P(UnusableTempFolderTest, SilentErrorFileGoesToTmp) {
    const TempCase& c = GetParam();
    if (c.needsUnprivilegedUser && ::geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder";
    // A regular file, so a TMPDIR that names it points at something that is not a folder.
    sandbox_.write(QStringLiteral("work/a-file"), "x");
    ASSERT_TRUE(QDir(sandbox_.path({})).mkpath(QStringLiteral("work/read-only")));
    // The owner may list and enter the folder but not write to it. Write access is given back at
    // the end of the test.
    ASSERT_TRUE(QFile::setPermissions(sandbox_.path(QStringLiteral("work/read-only")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    QProcessEnvironment environment = sandbox_.environment();
    const QString tmpdir = QString::fromUtf8(c.tmpdir);
    // Sandbox cases get an absolute path. The relative case passes "tmp" unchanged, which would
    // name source/tmp once the program has entered the source folder.
    environment.insert(QStringLiteral("TMPDIR"), c.inSandbox ? sandbox_.path(tmpdir) : tmpdir);

    const QString source = sandbox_.path(QStringLiteral("source"));
    // source/tmp really exists, so a relative "tmp" would find a usable folder. The check below
    // then proves it is still not used.
    ASSERT_TRUE(QDir(source).mkpath(QStringLiteral("tmp")));
    // The run starts in work and names a description in source, where none exists, so every case
    // ends with code 1.
    const SetupSandbox::Run run =
        sandbox_.run(QStringLiteral(SETUP_PROGRAM),
                     {source + QStringLiteral("/Ostrelset.dat"), QStringLiteral("/SILENT")},
                     sandbox_.path(QStringLiteral("work")), environment);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    // The error file is expected in root/tmp, the system root's /tmp inside the sandbox.
    EXPECT_EQ(silentErrorLine(sandbox_.path(QStringLiteral("root/tmp"))), kFilesMissingText);
    EXPECT_FALSE(QFile::exists(source + QStringLiteral("/ostrelreturnerror.dat")));
    EXPECT_FALSE(QFile::exists(source + QStringLiteral("/tmp/ostrelreturnerror.dat")));
    // Gives the owner write access back. This is reached only when no ASSERT above has ended the
    // test.
    QFile::setPermissions(sandbox_.path(QStringLiteral("work/read-only")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableTempFolderTest,
                         testing::Values(TempCase{"missing", "work/gone", true, false},
                                         TempCase{"a_file", "work/a-file", true, false},
                                         // It would name a folder inside the current folder.
                                         TempCase{"relative", "tmp", false, false},
                                         TempCase{"read_only", "work/read-only", true, true}),
                         [](const testing::TestParamInfo<TempCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
