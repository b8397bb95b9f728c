/*
 * Tests temporaryFolder, which keeps TMPDIR from the given environment only when it names an
 * existing, writable folder by absolute path, and otherwise falls back to the sandbox's root/tmp.
 * Each case builds usable, read-only and a-file in a fresh temporary folder and points TMPDIR at
 * one of them or elsewhere. A kept value is expected back cleaned.
 */
#include "platform/temp_folder.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct TempCase {
    const char* name;
    const char* tmpdir; // "@/x": x inside the test's folder
    bool kept;          // TMPDIR is taken; else the fallback
    // Set for cases that only hold when permissions are enforced, which root bypasses.
    bool needsUnprivilegedUser;
};

void PrintTo(const TempCase& c, std::ostream* os) {
    *os << c.name;
}

class TemporaryFolderTest : public testing::TestWithParam<TempCase> {};

TEST_P(TemporaryFolderTest, TakesAWritableFolderElseTmp) {
    const TempCase& c = GetParam();
    // For root the read-only folder would be writable, so that case cannot be tested.
    if (c.needsUnprivilegedUser && ::geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("usable")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("read-only")));
    // Owner read and search only, with no write.
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("read-only")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    QFile file(folder.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    QString tmpdir = QString::fromUtf8(c.tmpdir);
    // "@/usable" becomes the temporary folder's path plus "/usable"; "relative" stays "usable",
    // which must not be kept.
    if (tmpdir.startsWith(QLatin1Char('@')))
        tmpdir = folder.path() + tmpdir.mid(1);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TMPDIR"), tmpdir);

    // "@/usable/" is expected back without its trailing slash, since cleanPath drops it.
    const QString expected = c.kept ? QDir::cleanPath(tmpdir) : support::sandbox() + "/root/tmp";
    EXPECT_EQ(temporaryFolder(environment), expected);
    // Restores write permission so the temporary folder and its contents can be removed.
    QFile::setPermissions(folder.filePath(QStringLiteral("read-only")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TemporaryFolderTest,
    testing::Values(TempCase{"usable", "@/usable", true, false},
                    TempCase{"usable_with_trailing_slash", "@/usable/", true, false},
                    TempCase{"unset", "", false, false},
                    TempCase{"missing", "@/gone", false, false},
                    TempCase{"a_file", "@/a-file", false, false},
                    TempCase{"relative", "usable", false, false},
                    TempCase{"read_only", "@/read-only", false, true}),
    [](const testing::TestParamInfo<TempCase>& info) { return std::string(info.param.name); });

} // namespace
