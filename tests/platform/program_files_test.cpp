/*
 * Checks where programFilesFolder puts program files for each install scope, given HOME and
 * XDG_DATA_HOME. Machine installs go under the system root named by TALLYHOUR_ROOT. Each case
 * points that variable at a fresh temporary folder and restores it afterwards. User installs take
 * an absolute XDG_DATA_HOME, otherwise HOME plus .local/share, otherwise an empty path.
 */
#include "platform/program_files.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramFilesCase {
    const char* name;
    InstallScope scope;
    const char* home;
    const char* dataHome;
    // "@" is replaced by the temporary root's path, which is known only when the test runs.
    const char* folder; // "@": the system root
};

void PrintTo(const ProgramFilesCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramFilesTest : public testing::TestWithParam<ProgramFilesCase> {};

TEST_P(ProgramFilesTest, MachineInstallsGoToOptUserInstallsToTheDataFolder) {
    const ProgramFilesCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray oldRoot = qgetenv("TALLYHOUR_ROOT");
    qputenv("TALLYHOUR_ROOT", root.path().toUtf8());
    // A new QProcessEnvironment holds only the variables inserted here, so the real HOME or
    // XDG_DATA_HOME cannot reach the result.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QString::fromLatin1(c.home));
    if (*c.dataHome)
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromLatin1(c.dataHome));
    QString expected = QString::fromLatin1(c.folder);
    expected.replace(QLatin1Char('@'), root.path());
    EXPECT_EQ(programFilesFolder(c.scope, environment), expected);
    if (oldRoot.isEmpty())
        qunsetenv("TALLYHOUR_ROOT");
    else
        qputenv("TALLYHOUR_ROOT", oldRoot);
}

// The trailing slash of "/data/ann/" is dropped in the result.
INSTANTIATE_TEST_SUITE_P(
    Scopes, ProgramFilesTest,
    testing::Values(
        ProgramFilesCase{"Machine", InstallScope::Machine, "/home/ann", "/data", "@/opt"},
        ProgramFilesCase{"UserDataHome", InstallScope::User, "/home/ann", "/data/ann/",
                         "/data/ann"},
        ProgramFilesCase{"UserHome", InstallScope::User, "/home/ann", "", "/home/ann/.local/share"},
        ProgramFilesCase{"RelativeDataHomeIsIgnored", InstallScope::User, "/home/ann", "data",
                         "/home/ann/.local/share"},
        ProgramFilesCase{"UserWithoutHome", InstallScope::User, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
