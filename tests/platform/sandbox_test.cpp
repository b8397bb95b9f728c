// Guards the test sandbox: if any of these fail, tests would read or write the machine's
// registry hive, system folders or the real home folder.
#include "platform/registry_store.h"
#include "platform/system_root.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Cleans path so forms like "/s/x/../y" compare as "/s/y". The appended '/' keeps a sibling such
// as "/s2" out, and folder itself does not count as inside. folder is compared as given,
// uncleaned.
bool isInside(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(folder + QLatin1Char('/'));
}

TEST(Sandbox, IsAPrivateFolderAndNotTheRoot) {
    const QString sandbox = support::sandbox();
    ASSERT_FALSE(sandbox.isEmpty());
    EXPECT_NE(QDir::cleanPath(sandbox), QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(sandbox).isDir());
    // A canonical path equal to itself has no links or relative parts, so the plain prefix checks
    // in isInside hold.
    EXPECT_EQ(QFileInfo(sandbox).canonicalFilePath(), sandbox);
    EXPECT_NE(QDir(sandbox), QDir(QStringLiteral("/tmp")));
}

TEST(Sandbox, HoldsTheSystemRoot) {
    EXPECT_TRUE(isInside(systemRoot(), support::sandbox())) << qPrintable(systemRoot());
    EXPECT_TRUE(isInside(underSystemRoot(QStringLiteral("/var/lib")), support::sandbox()));
    // All three hive paths (machine, users, user) must lie in the sandbox.
    const RegistryHivePaths hives = RegistryHivePaths::ofThisSystem();
    for (const QString& hive : {hives.machine, hives.users, hives.user}) {
        EXPECT_TRUE(isInside(hive, support::sandbox())) << qPrintable(hive);
    }
}

TEST(Sandbox, HoldsTheFoldersQtWritesTo) {
    EXPECT_TRUE(isInside(QDir::tempPath(), support::sandbox())) << qPrintable(QDir::tempPath());
    EXPECT_TRUE(isInside(QDir::homePath(), support::sandbox())) << qPrintable(QDir::homePath());
    // The writable locations Qt would create or fill.
    for (const auto location : {QStandardPaths::ConfigLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(isInside(folder, support::sandbox())) << qPrintable(folder);
    }
    // The search lists for config and data, which normally include system-wide folders and so must
    // be redirected too.
    for (const auto location :
         {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation}) {
        for (const QString& folder : QStandardPaths::standardLocations(location)) {
            EXPECT_TRUE(isInside(folder, support::sandbox())) << qPrintable(folder);
        }
    }
}

// Each variable names folders inside the sandbox, here and in every child process.
class SandboxVariable : public testing::TestWithParam<const char*> {
protected:
    // Returns empty if printenv fails or exits non-zero, as it does for an unset variable; trimmed
    // drops the trailing newline.
    static QString inChildProcess(const char* name) {
        QProcess printenv;
        printenv.start(QStringLiteral("printenv"), {QString::fromLatin1(name)});
        if (!printenv.waitForFinished() || printenv.exitCode() != 0) {
            return {};
        }
        return QString::fromLocal8Bit(printenv.readAllStandardOutput()).trimmed();
    }
};

TEST_P(SandboxVariable, NamesFoldersInsideTheSandboxForChildProcessesToo) {
    const QString value = qEnvironmentVariable(GetParam());
    ASSERT_FALSE(value.isEmpty());
    // Colon-separated lists such as XDG_DATA_DIRS are checked entry by entry.
    for (const QString& folder : value.split(QLatin1Char(':'))) {
        EXPECT_TRUE(isInside(folder, support::sandbox())) << qPrintable(folder);
    }
    // The child must inherit the same value, so programs the tests start stay sandboxed.
    EXPECT_EQ(inChildProcess(GetParam()), value);
}

INSTANTIATE_TEST_SUITE_P(Environment, SandboxVariable,
                         testing::Values("TALLYHOUR_ROOT", "HOME", "TMPDIR", "XDG_CONFIG_HOME",
                                         "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                         "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
