/*
 * Checks how dataFolder chooses between the program folder and the user's data folder, using a
 * probe lambda in place of a real writability test and an environment built for each case. When
 * the probe answers no, XDG_DATA_HOME is used only if it holds an absolute path. Otherwise
 * HOME/.local/share is used, each time with a program-named subfolder and a trailing slash. The
 * returned folder must exist afterwards. folderIsWritable is tried on a real folder and a missing
 * one.
 */
#include "platform/data_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DataFolderCase {
    const char* name;
    bool programFolderWritable;
    const char* xdgDataHome; // relative to the test folder; nullptr: unset; "": set but empty
    const char* expected;    // relative to the test folder
};

class DataFolderTest : public testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, IsTheProgramFolderWhenWritableElseTheUsersDataFolder) {
    const DataFolderCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(root + "opt/tallyhour"));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), root + "home");
    if (c.xdgDataHome != nullptr) {
        const QString value = QString::fromUtf8(c.xdgDataHome);
        // A value starting with a slash is rebased onto the test folder, so "/xdg" becomes root +
        // "xdg". The values "" and "xdg" pass as they are, to test the empty and relative cases.
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           value.startsWith(u'/') ? root + value.mid(1) : value);
    }
    const QString programFolder = root + "opt/tallyhour/";

    const QString folder = dataFolder(programFolder, environment, [&](const QString& asked) {
        // The probe also checks that it is asked about exactly the program folder.
        EXPECT_EQ(asked, programFolder);
        return c.programFolderWritable;
    });

    EXPECT_EQ(folder, root + QString::fromUtf8(c.expected));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "made when missing";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderTest,
    testing::Values(DataFolderCase{"writable_program_folder", true, "/xdg", "opt/tallyhour/"},
                    DataFolderCase{"read_only_with_xdg_data_home", false, "/xdg", "xdg/tallyhour/"},
                    DataFolderCase{"read_only_without_xdg_data_home", false, nullptr,
                                   "home/.local/share/tallyhour/"},
                    DataFolderCase{"read_only_with_empty_xdg_data_home", false, "",
                                   "home/.local/share/tallyhour/"},
                    DataFolderCase{"read_only_with_relative_xdg_data_home", false, "xdg",
                                   "home/.local/share/tallyhour/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, FollowsTheProgramFolderOnceItBecomesWritable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + "/xdg");
    const QString programFolder = dir.path() + "/program/";
    bool writable = false;
    const auto probe = [&](const QString&) { return writable; };
    // The same arguments give the user folder first and the program folder after the probe
    // changes, so the choice is made again on each call.
    EXPECT_EQ(dataFolder(programFolder, environment, probe), dir.path() + "/xdg/tallyhour/");
    writable = true;
    EXPECT_EQ(dataFolder(programFolder, environment, probe), programFolder);
}

TEST(DataFolder, WritableFolderProbe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(folderIsWritable(dir.path()));
    EXPECT_FALSE(folderIsWritable(dir.path() + "/missing"));
}

} // namespace
