/*
 * Table-driven tests of three functions over OsRecord values: osDisplayName, servicePackLabel and
 * matchesOsCode. recordOf fills the fields the tables vary, and OsCodeTest adds servicePackMajor
 * and is64Bit before matching.
 */
#include "setup/engine/os_record.h"

#include <gtest/gtest.h>

namespace {

// A record with the fields that the cases vary.
OsRecord recordOf(OsFamily family, int major, int minor, ProductType type,
                  const char* servicePack) {
    // Fields not set here keep their OsRecord defaults.
    OsRecord os;
    os.family = family;
    os.major = major;
    os.minor = minor;
    os.productType = type;
    os.servicePack = QString::fromLatin1(servicePack);
    return os;
}

struct Named {
    OsFamily family;
    int major;
    int minor;
    ProductType type;
    const char* servicePack;
    const char* name;
};

class OsNameTest : public testing::TestWithParam<Named> {};

TEST_P(OsNameTest, NamesTheSystem) {
    const Named& n = GetParam();
    const OsRecord os = recordOf(n.family, n.major, n.minor, n.type, n.servicePack);
    EXPECT_EQ(osDisplayName(os), QString::fromLatin1(n.name));
}

// Short aliases keep each table row on one line.
constexpr auto W = ProductType::Workstation;
constexpr auto S = ProductType::Server;

// For the 9x family the servicePack text picks the edition: empty gives 95 A, " B" or " C" give 95
// B or C, and " A " on 4.10 gives 98 SE. NT names ignore the service pack, Server type selects the
// server name for the same version, and Linux is named by family alone.
INSTANTIATE_TEST_SUITE_P(
    Names, OsNameTest,
    testing::Values(Named{OsFamily::Windows9x, 4, 0, W, "", "Windows 95 A"},
                    Named{OsFamily::Windows9x, 4, 0, W, " B", "Windows 95 B"},
                    Named{OsFamily::Windows9x, 4, 0, W, " C", "Windows 95 C"},
                    Named{OsFamily::Windows9x, 4, 10, W, "", "Windows 98"},
                    Named{OsFamily::Windows9x, 4, 10, W, " A ", "Windows 98 SE"},
                    Named{OsFamily::Windows9x, 4, 90, W, "", "Windows ME"},
                    Named{OsFamily::WindowsNt, 3, 51, W, "", "Windows NT 3.51"},
                    Named{OsFamily::WindowsNt, 4, 0, W, "Service Pack 6a", "Windows NT 4.0"},
                    Named{OsFamily::WindowsNt, 5, 0, W, "", "Windows 2000"},
                    Named{OsFamily::WindowsNt, 5, 1, W, "", "Windows XP"},
                    Named{OsFamily::WindowsNt, 5, 2, S, "", "Windows Server 2003"},
                    Named{OsFamily::WindowsNt, 6, 0, W, "", "Windows Vista"},
                    Named{OsFamily::WindowsNt, 6, 0, S, "", "Windows Server 2008"},
                    Named{OsFamily::WindowsNt, 6, 1, W, "", "Windows 7"},
                    Named{OsFamily::WindowsNt, 6, 1, S, "", "Windows Server 2008 R2"},
                    Named{OsFamily::WindowsNt, 6, 2, W, "", "Windows 8"},
                    Named{OsFamily::WindowsNt, 6, 2, S, "", "Windows Server 2012"},
                    Named{OsFamily::Linux, 6, 1, W, "", "Linux"}));

TEST(ServicePackLabel, ShortFormRtmOrUnknown) {
    OsRecord os;
    os.family = OsFamily::WindowsNt;
    // Empty text gives " RTM", "Service Pack" followed by a level keeps the level with its suffix
    // after " SP", and any other text gives "Unknown SP Level" without the leading space.
    EXPECT_EQ(servicePackLabel(os), QStringLiteral(" RTM"));
    os.servicePack = QStringLiteral("Service Pack 6a");
    EXPECT_EQ(servicePackLabel(os), QStringLiteral(" SP6a"));
    os.servicePack = QStringLiteral("Service Pack 2");
    EXPECT_EQ(servicePackLabel(os), QStringLiteral(" SP2"));
    os.servicePack = QStringLiteral("Beta 3");
    EXPECT_EQ(servicePackLabel(os), QStringLiteral("Unknown SP Level"));
}

// matches is the expected result of matchesOsCode for the record the other fields build.
struct CodeCase {
    const char* code;
    OsFamily family;
    int major;
    int minor;
    ProductType type;
    const char* servicePack;
    int servicePackMajor;
    bool is64Bit;
    bool matches;
};

class OsCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(OsCodeTest, MatchesTheSystemsItNames) {
    const CodeCase& c = GetParam();
    OsRecord os = recordOf(c.family, c.major, c.minor, c.type, c.servicePack);
    os.servicePackMajor = c.servicePackMajor;
    os.is64Bit = c.is64Bit;
    // The code is streamed into the failure message, since several cases share a code.
    EXPECT_EQ(matchesOsCode(os, QString::fromLatin1(c.code)), c.matches) << c.code;
}

constexpr auto N = OsFamily::WindowsNt;
constexpr auto X = OsFamily::Windows9x;
constexpr auto L = OsFamily::Linux;

// Worked cases: "95BC" accepts B, "95A" rejects C, "XPORIG" accepts only XP without a service
// pack, lower-case "xpsp1" accepts SP1 and "XPSP3" rejects it; "VISTA" and "7" reject server
// types; ALL64BIT and ALL32BIT test only is64Bit, Linux included, while a version code such as "7"
// rejects Linux; "WIN11" rejects NT 10.0.
INSTANTIATE_TEST_SUITE_P(
    Codes, OsCodeTest,
    testing::Values(CodeCase{"9XME", X, 4, 90, W, "", 0, false, true},
                    CodeCase{"9XME", N, 4, 0, W, "", 0, false, false},
                    CodeCase{"95", X, 4, 0, W, " C", 0, false, true},
                    CodeCase{"95A", X, 4, 0, W, " C", 0, false, false},
                    CodeCase{"95BC", X, 4, 0, W, " B", 0, false, true},
                    CodeCase{"98ORIG", X, 4, 10, W, " A ", 0, false, false},
                    CodeCase{"98SE", X, 4, 10, W, " A ", 0, false, true},
                    CodeCase{"ME", X, 4, 90, W, "", 0, false, true},
                    CodeCase{"NT4", N, 4, 0, W, "", 0, false, true},
                    CodeCase{"2000", N, 5, 0, W, "", 0, false, true},
                    CodeCase{"XPORIG", N, 5, 1, W, "", 0, false, true},
                    CodeCase{"XPORIG", N, 5, 1, W, "Service Pack 1", 1, false, false},
                    CodeCase{"xpsp1", N, 5, 1, W, "Service Pack 1", 1, false, true},
                    CodeCase{"XPSP3", N, 5, 1, W, "Service Pack 1", 1, false, false},
                    CodeCase{"2003", N, 5, 2, S, "", 0, false, true},
                    CodeCase{"VISTA", N, 6, 0, S, "", 0, false, false},
                    CodeCase{"2008", N, 6, 0, S, "", 0, false, true},
                    CodeCase{"7", N, 6, 1, S, "", 0, false, false},
                    CodeCase{"2008R2", N, 6, 1, S, "", 0, false, true},
                    CodeCase{"8", N, 6, 2, W, "", 0, true, true},
                    CodeCase{"2012", N, 6, 2, S, "", 0, true, true},
                    CodeCase{"ALL64BIT", N, 6, 1, W, "", 0, true, true},
                    CodeCase{"ALL32BIT", N, 6, 1, W, "", 0, true, false},
                    CodeCase{"7", L, 6, 1, W, "", 0, true, false},
                    CodeCase{"ALL64BIT", L, 6, 1, W, "", 0, true, true},
                    CodeCase{"ALL32BIT", L, 6, 1, W, "", 0, false, true},
                    CodeCase{"WIN11", N, 10, 0, W, "", 0, true, false}));

} // namespace
