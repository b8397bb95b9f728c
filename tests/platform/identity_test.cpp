/*
 * Checks currentUserName and isAdministrator against the answers the id tool gives for the same
 * process.
 */
#include "platform/identity.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The answer of id(1), a tool we did not write.
QString idOutput(const QStringList& arguments) {
    // Gives an empty string if id fails to finish within waitForFinished's default wait, exits
    // abnormally or returns nonzero. The callers assert on an empty result.
    QProcess id;
    id.start("id", arguments);
    if (!id.waitForFinished() || id.exitStatus() != QProcess::NormalExit || id.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
}

TEST(Identity, UserNameIsTheEffectiveUsers) {
    const QString expected = idOutput({"-un"});
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(currentUserName(), expected);
}

TEST(Identity, AdministratorsAreRootAndTheAdministeringGroups) {
    const QString uid = idOutput({"-u"});
    ASSERT_FALSE(uid.isEmpty());
    // Group names are looked up for the user's name and split on spaces.
    const QStringList groups = idOutput({"-Gn", idOutput({"-un"})}).split(' ');
    const bool expected = uid == "0" || groups.contains("sudo") || groups.contains("wheel") ||
                          groups.contains("admin");
    EXPECT_EQ(isAdministrator(), expected);
}

} // namespace
