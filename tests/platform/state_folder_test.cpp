// Where a user's programs keep what must outlive a reboot: root's place does not move with the
// variables a run happens to have, anyone else's follows the XDG variables.
#include "platform/logged_on_user.h"
#include "platform/state_folder.h"
#include "platform/system_root.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct StateCase {
    const char* name;
    unsigned uid;
    std::vector<std::pair<const char*, const char*>> variables;
    // The folder; "@ROOTHOME@" stands for root's home under the system root.
    const char* folder;
};

class StateFolderTest : public testing::TestWithParam<StateCase> {};

TEST_P(StateFolderTest, FollowsTheRule) {
    const StateCase& test = GetParam();
    QProcessEnvironment environment;
    for (const auto& [name, value] : test.variables)
        environment.insert(QLatin1String(name), QLatin1String(value));
    const std::optional<Account> root = accountById(0);
    ASSERT_TRUE(root);
    QString expected = QLatin1String(test.folder);
    expected.replace(QStringLiteral("@ROOTHOME@"), underSystemRoot(root->home));
    EXPECT_EQ(stateFolder(test.uid, environment), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Users, StateFolderTest,
    testing::Values(
        StateCase{"UserWithStateHome",
                  1000,
                  {{"XDG_STATE_HOME", "/data/alice/state"}, {"HOME", "/home/alice"}},
                  "/data/alice/state"},
        StateCase{"UserWithHomeOnly", 1000, {{"HOME", "/home/alice/"}}, "/home/alice/.local/state"},
        StateCase{"UserWithRelativeStateHome",
                  1000,
                  {{"XDG_STATE_HOME", "state"}, {"HOME", "/home/alice"}},
                  "/home/alice/.local/state"},
        // A run through sudo, with or without the caller's variables, and a login shell of
        // root: one place for all of them.
        StateCase{"RootWithTheCallersVariables",
                  0,
                  {{"XDG_STATE_HOME", "/home/alice/.local/state"}, {"HOME", "/home/alice"}},
                  "@ROOTHOME@/.local/state"},
        StateCase{"RootWithItsOwnHome", 0, {{"HOME", "/root"}}, "@ROOTHOME@/.local/state"},
        StateCase{"RootWithoutVariables", 0, {}, "@ROOTHOME@/.local/state"}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

} // namespace
