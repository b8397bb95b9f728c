/*
 * Tests whether a run asks for a restore point and the install-log line it then writes. The
 * parameterised cases set the description's noSystemRestore flag, the builder's registry key and
 * the switches, then check both restorePointWanted and restorePointLine. A line is expected
 * exactly when a restore point is wanted, and that line always reports that none is available.
 */
#include "setup/engine/restore_point.h"

#include "setup/engine/description_source.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

namespace {

// builderKey creates kBuilderKey under LocalMachine in the fixture's registry before deciding;
// wanted is the expected result of the decision.
struct RestoreCase {
    const char* name;
    bool noSystemRestore;
    bool builderKey;
    const char* switches;
    bool wanted;
};

class RestorePointTest : public SetupRunTest, public testing::WithParamInterface<RestoreCase> {};

// NOSYSTEMRESTORE starts the decision, the builder's key and "/SRN" turn it off, "/SRY" wins.
TEST_P(RestorePointTest, DecidesInOrderAndLogsThatNoneIsAvailable) {
    const RestoreCase& c = GetParam();
    session_.description.program.name = QStringLiteral("Tallyhour");
    session_.description.program.version = QStringLiteral("1.3");
    session_.description.misc.noSystemRestore = c.noSystemRestore;
    session_.mode.switches = Switches(QString::fromLatin1(c.switches));
    if (c.builderKey)
        registry_.createKey(RegistryRoot::LocalMachine, kBuilderKey);

    EXPECT_EQ(restorePointWanted(session_), c.wanted);
    // restorePointLine must agree with restorePointWanted: it returns a value only when a restore
    // point is wanted. The name and version set above appear in its text.
    const std::optional<QString> line = restorePointLine(session_);
    ASSERT_EQ(line.has_value(), c.wanted);
    if (line) {
        EXPECT_EQ(*line, QStringLiteral("Create Restore Point: Tallyhour 1.3 Install - not "
                                        "available: this system keeps no restore points"));
    }
}

// The lower-case "/silent /srn" turns the decision off just as upper case would, so switches are
// matched case-insensitively.
INSTANTIATE_TEST_SUITE_P(
    Decisions, RestorePointTest,
    testing::Values(RestoreCase{"Default", false, false, "/SILENT", true},
                    RestoreCase{"NoSystemRestore", true, false, "", false},
                    RestoreCase{"SrnSwitch", false, false, "/silent /srn", false},
                    RestoreCase{"BuilderKey", false, true, "", false},
                    RestoreCase{"SryOverNoSystemRestore", true, false, "/SRY", true},
                    RestoreCase{"SryOverBuilderKey", false, true, "/SRY", true}),
    [](const auto& info) { return std::string(info.param.name); });

using RestorePointRunTest = SetupRunTest;

// A machine hive that cannot be read is taken as one without the builder's key.
TEST_F(RestorePointRunTest, UnreadableMachineHiveStillAsksForARestorePoint) {
    // A machine.reg file holding text that is not a registry file. The expected result is that the
    // decision goes ahead as if the builder's key were absent.
    QFile hive(folder_.filePath(QStringLiteral("machine.reg")));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
    hive.write("not a registry file");
    hive.close();
    EXPECT_TRUE(restorePointWanted(session_));
}

} // namespace
