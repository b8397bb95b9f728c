/*
 * Tests the parsers that turn host text into facts: the kernel release and machine name,
 * os-release, meminfo and cpuinfo, each fed its input directly. It also checks free disk space on
 * a real temporary folder, and loggedOnUser, which is checked only when the test runs as root.
 */
#include "platform/host_hardware.h"
#include "platform/logged_on_user.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Only the leading dotted numbers count. "6.1.0-18-amd64" gives 6.1.0 and drops the suffix, a
// missing patch level becomes 0, and text with no number gives major 0. The machine argument may
// be empty.
TEST(KernelRelease, TakesTheLeadingNumbers) {
    const KernelRelease debian =
        parseKernelRelease(QStringLiteral("6.1.0-18-amd64"), QStringLiteral("x86_64"));
    EXPECT_EQ(debian.major, 6);
    EXPECT_EQ(debian.minor, 1);
    EXPECT_EQ(debian.patch, 0);
    const KernelRelease shortForm = parseKernelRelease(QStringLiteral("5.15"), {});
    EXPECT_EQ(shortForm.major, 5);
    EXPECT_EQ(shortForm.minor, 15);
    EXPECT_EQ(shortForm.patch, 0);
    EXPECT_EQ(parseKernelRelease(QStringLiteral("weird"), {}).major, 0);
}

// A trailing "64" is not the rule: s390x counts as 64-bit while s390 does not.
TEST(KernelRelease, SixtyFourBitMachines) {
    for (const char* machine : {"x86_64", "aarch64", "ppc64le", "s390x", "riscv64"})
        EXPECT_TRUE(isSixtyFourBitMachine(QString::fromLatin1(machine))) << machine;
    for (const char* machine : {"i686", "armv7l", "s390"})
        EXPECT_FALSE(isSixtyFourBitMachine(QString::fromLatin1(machine))) << machine;
}

// PRETTY_NAME wins even when it comes after NAME. Double or single quotes are stripped, an
// unquoted value is taken as it stands, and empty input falls back to "Linux".
TEST(OsRelease, PrettyNameElseNameElseLinux) {
    EXPECT_EQ(osReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                            "(bookworm)\"\nID=debian\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(osReleaseName("NAME='Alpine Linux'\nID=alpine\n"), QStringLiteral("Alpine Linux"));
    EXPECT_EQ(osReleaseName("NAME=Arch\n"), QStringLiteral("Arch"));
    EXPECT_EQ(osReleaseName(QByteArray()), QStringLiteral("Linux"));
}

// The kB figure is scaled by 1024: 8029304 kB is 8222007296 bytes. A missing MemTotal line or a
// non-numeric value gives nullopt, not 0.
TEST(Meminfo, MemTotalInBytes) {
    EXPECT_EQ(memoryTotal("MemTotal:        8029304 kB\nMemFree:  1 kB\n"),
              quint64(8029304) * 1024);
    EXPECT_EQ(memoryTotal("MemFree:  1 kB\n"), std::nullopt);
    EXPECT_EQ(memoryTotal("MemTotal: lots\n"), std::nullopt);
}

// Each processor entry counts once and the cpu MHz values are summed: 2596.138 + 1403.862 =
// 4000.0.
TEST(Cpuinfo, CountsProcessorsAndAddsTheirSpeeds) {
    const ProcessorFacts facts =
        processorFactsFromCpuinfo("processor\t: 0\nmodel name\t: Test\ncpu MHz\t\t: 2596.138\n\n"
                                  "processor\t: 1\ncpu MHz\t\t: 1403.862\n\n");
    EXPECT_EQ(facts.count, 2);
    EXPECT_DOUBLE_EQ(facts.totalMhz, 4000.0);
    // Many ARM kernels give no speed.
    const ProcessorFacts arm = processorFactsFromCpuinfo("processor\t: 0\nBogoMIPS\t: 48.00\n");
    EXPECT_EQ(arm.count, 1);
    EXPECT_EQ(arm.totalMhz, 0);
}

// A path that does not exist yet still gets an answer, taken from the nearest folder above it that
// does exist.
TEST(DiskSpace, AFolderYetToBeMadeCountsOnItsDeepestExistingLevel) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto existing = freeDiskSpace(folder.path());
    ASSERT_TRUE(existing.has_value());
    EXPECT_GT(*existing, 0u);
    EXPECT_TRUE(freeDiskSpace(folder.filePath(QStringLiteral("Maker/Product"))).has_value());
}

// An empty variable means no variable is set; an empty uid means no user is expected.
struct LoggedOnCase {
    const char* name;
    const char* variable;
    const char* value;
    std::optional<unsigned> uid;
};

class LoggedOnUserTest : public testing::TestWithParam<LoggedOnCase> {};

TEST_P(LoggedOnUserTest, NamesTheUserWhoElevated) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only an elevated process has a logged-on user of its own";
    const LoggedOnCase& c = GetParam();
    QProcessEnvironment environment;
    if (*c.variable)
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    const std::optional<Account> user = loggedOnUser(environment);
    ASSERT_EQ(user.has_value(), c.uid.has_value());
    if (c.uid) {
        EXPECT_EQ(user->uid, *c.uid);
    }
}

// The Sudo and Pkexec cases expect the same uid, 65534, once from the name nobody and once from
// the number. sudo from root, an unknown account and a non-numeric PKEXEC_UID all yield no user.
INSTANTIATE_TEST_SUITE_P(
    Variables, LoggedOnUserTest,
    testing::Values(LoggedOnCase{"Sudo", "SUDO_USER", "nobody", 65534u},
                    LoggedOnCase{"Pkexec", "PKEXEC_UID", "65534", 65534u},
                    LoggedOnCase{"SudoFromRoot", "SUDO_USER", "root", std::nullopt},
                    LoggedOnCase{"UnknownAccount", "SUDO_USER", "no-such-user-th", std::nullopt},
                    LoggedOnCase{"PkexecNotANumber", "PKEXEC_UID", "ann", std::nullopt},
                    LoggedOnCase{"Neither", "", "", std::nullopt}),
    [](const testing::TestParamInfo<LoggedOnCase>& info) { return std::string(info.param.name); });

} // namespace
