/*
 * Checks checkProgramLocation, which compares the folder stored under AppDir with the current one
 * and shows one notice when they differ or nothing is stored. It then stores the current folder.
 * Each case runs the check twice against the same settings, to show that the second start from
 * that folder is silent.
 */
#include "tallyhour/recorder/location_check.h"

#include "tests/support/scripted_prompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct LocationCase {
    const char* name;
    const char* stored; // nullptr: never started before
    const char* current;
    bool warned;
};

class LocationCheckTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationCheckTest, WarnsWhenTheFolderChangedAndRemembersIt) {
    const LocationCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Settings settings(dir.filePath(QStringLiteral("tallyhour.ini")),
                      RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")));
    if (c.stored != nullptr) {
        settings.setText(QStringLiteral("AppDir"), QString::fromUtf8(c.stored));
    }
    support::ScriptedPrompts prompts;
    MessageTable messages;

    checkProgramLocation(settings, QString::fromUtf8(c.current), prompts, messages);

    EXPECT_EQ(prompts.notices.size(), c.warned ? 1 : 0);
    if (c.warned) {
        EXPECT_EQ(prompts.notices[0],
                  "Location of you application has been changed! It is highly recommended to "
                  "check the settings, database path and automatic start parameters!");
    }
    // The current folder is stored whether or not a warning was shown.
    EXPECT_EQ(settings.text(QStringLiteral("AppDir")), QString::fromUtf8(c.current));
    // The next start from the same folder is silent.
    checkProgramLocation(settings, QString::fromUtf8(c.current), prompts, messages);
    // The prompts keep every notice, so an unchanged count shows the second call added none.
    EXPECT_EQ(prompts.notices.size(), c.warned ? 1 : 0);
}

// other_case shows the comparison is case-sensitive: /opt/Tallyhour/ and /opt/tallyhour/ count as
// different folders.
INSTANTIATE_TEST_SUITE_P(
    Starts, LocationCheckTest,
    ::testing::Values(LocationCase{"first_start", nullptr, "/opt/tallyhour/", true},
                      LocationCase{"same_folder", "/opt/tallyhour/", "/opt/tallyhour/", false},
                      LocationCase{"moved", "/opt/tallyhour/", "/home/ann/tallyhour/", true},
                      LocationCase{"other_case", "/opt/Tallyhour/", "/opt/tallyhour/", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
