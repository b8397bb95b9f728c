// The update module's command line and the versions and addresses of its data file.
#include "updater/module_command_line.h"
#include "updater/update_data_file.h"

#include <gtest/gtest.h>

namespace {

using Mode = ModuleCommandLine::Mode;

// One command line and the fields parse must yield from it; an empty component means none was
// named.
struct LineCase {
    const char* name;
    QStringList arguments;
    Mode mode;
    const char* address;
    bool silent;
    const char* component;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, Parses) {
    const LineCase& c = GetParam();
    const ModuleCommandLine line = ModuleCommandLine::parse(c.arguments);
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.address, QString::fromUtf8(c.address));
    EXPECT_EQ(line.silent, c.silent);
    EXPECT_EQ(line.component, QString::fromUtf8(c.component));
}

// Switches match in any case; /DL:<name> selects component mode with the text after the colon,
// spaces kept, and /DEV and /RMODE are accepted alongside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(LineCase{"Check",
                               {"/URL:http://a.test/x/tallyhour.dat", "/CHECK"},
                               Mode::Check,
                               "http://a.test/x/tallyhour.dat",
                               false,
                               ""},
                      LineCase{"CheckSilentAnyCase",
                               {"/url:http://a.test/tallyhour.dat", "/check", "/Silent"},
                               Mode::Check,
                               "http://a.test/tallyhour.dat",
                               true,
                               ""},
                      LineCase{
                          "ComponentRunModeDevelopment",
                          {"/URL:http://a.test/list.dat", "/DEV", "/RMODE", "/DL:Runtime Library"},
                          Mode::Component,
                          "http://a.test/list.dat",
                          false,
                          "Runtime Library"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, RefusesWhatItCannotDo) {
    // Refused in turn: no arguments, no address, check and component together, an address with no
    // mode, an empty component name, and an unknown argument.
    const QStringList bad[] = {
        {},
        {"/CHECK"},
        {"/URL:http://a.test/", "/CHECK", "/DL:x"},
        {"/URL:http://a.test/"},
        {"/URL:http://a.test/", "/DL:"},
        {"/URL:http://a.test/", "/CHECK", "--run=/bin/sh"},
    };
    for (const QStringList& arguments : bad) {
        EXPECT_THROW(ModuleCommandLine::parse(arguments), ModuleUsageError)
            << arguments.join(u' ').toStdString();
    }
}

TEST(VersionOrderTest, ComparesPartByPartAsNumbers) {
    EXPECT_GT(compareVersions("1.10.0.0", "1.9.0.0"), 0);
    EXPECT_LT(compareVersions("1.2.3.4", "1.2.3.10"), 0);
    EXPECT_EQ(compareVersions("1.2", "1.2.0.0"), 0);
    EXPECT_THROW(compareVersions("1.2.x", "1.2"), DataFileError);
    EXPECT_THROW(compareVersions("", "1.2"), DataFileError);
}

// Section and key names match in any case, spaces around keys and values are trimmed, and CR LF
// endings and ; comment lines are read. A relative Package resolves against the data file's
// folder, an absolute one is kept as it is, and an unknown section throws.
TEST(UpdateDataFileTest, ReadsSectionsAndResolvesPackageAddresses) {
    const UpdateDataFile data(QUrl("https://updates.test/tallyhour/tallyhour.dat"),
                              "; comment\r\n[TALLYHOUR]\r\n version = 1.4.0.1 \r\n"
                              "Package=setup/tallyhour-1.4.0.1.run\r\n\r\n[Runtime]\r\n"
                              "Package=https://other.test/runtime.run\r\n");
    EXPECT_EQ(data.releaseVersion(), "1.4.0.1");
    EXPECT_EQ(data.packageAddress("Tallyhour").toString(),
              "https://updates.test/tallyhour/setup/tallyhour-1.4.0.1.run");
    EXPECT_EQ(data.packageAddress("runtime").toString(), "https://other.test/runtime.run");
    EXPECT_THROW(data.packageAddress("Missing"), DataFileError);
}

} // namespace
