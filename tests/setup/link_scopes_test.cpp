// With the all-users box shown, the <LINKS> locations must let it turn them: built-in keywords
// of one scope only.
#include "setup/engine/setup_description.h"
#include "setup/engine/shortcuts.h"

#include <gtest/gtest.h>

namespace {

// Compared as the whole string, so any change to the wording of the mixed-scope stop breaks the
// Mixed case.
const QString kMixed = QStringLiteral(
    "ERROR: You currently have specified both ALL and USER link locations. This is not "
    "recommended - you should pick one or the other. Normally Setup will allow a mixture (though "
    "not recommended) but because you have specified the SHOWLINKCHANGEOPTION:1 setting, you "
    "cannot continue. Setup will now end.");
// Expected whenever the box is shown and no location starts with a built-in keyword, including a
// description with no shortcuts at all.
const QString kNoKeyword = QStringLiteral(
    "ERROR: You specified to use the SHOWLINKCHANGEOPTION:1, but in order for this to work, you "
    "must have at least 1 link location that uses one of the built-in keywords (DesktopALL, "
    "DesktopUser, ProgramsALL, etc.) Setup will now end.");

struct ScopeCase {
    const char* name;
    bool showBox;
    QStringList locations;
    QString problem; // empty: none
};

class LinkScopes : public testing::TestWithParam<ScopeCase> {};

TEST_P(LinkScopes, FitTheAllUsersBox) {
    SetupDescription description;
    description.gui.showLinkChangeOption = GetParam().showBox;
    // Each location becomes one shortcut with the same target and name, so the cases differ only
    // in location.
    for (const QString& location : GetParam().locations) {
        Shortcut shortcut;
        shortcut.target = QStringLiteral("<PROGRAMFOLDER>\\tallyhour");
        shortcut.location = location;
        shortcut.name = QStringLiteral("Tallyhour");
        description.shortcuts << shortcut;
    }
    // An absent problem and an empty string compare alike through value_or, which is how an empty
    // problem field means no problem.
    EXPECT_EQ(linkScopeProblem(description).value_or(QString()), GetParam().problem);
}

// Keywords match in any case, as "programsuser" and "StartupAll" show, and a <&H..> token beside
// ALL keywords does not count as a second scope; without the box neither mixing nor a missing
// keyword is reported.
INSTANTIATE_TEST_SUITE_P(
    Locations, LinkScopes,
    testing::Values(
        ScopeCase{"MixedWithoutBoxIsAllowed", false, {"DESKTOPALL", "PROGRAMSUSER"}, {}},
        ScopeCase{"NoKeywordWithoutBoxIsAllowed", false, {"<&H10>"}, {}},
        ScopeCase{"AllOnly", true, {"DESKTOPALL", "StartupAll", "<&H10>\\Maker"}, {}},
        ScopeCase{"UserOnlyWithSubfolder", true, {"ProgramsUser\\Maker", "DESKTOPUSER"}, {}},
        ScopeCase{"Mixed", true, {"DESKTOPALL", "<&H10>", "programsuser\\Maker"}, kMixed},
        ScopeCase{"OnlyTokens", true, {"<&H10>", "<&H7>\\Maker"}, kNoKeyword},
        ScopeCase{"NoLinksAtAll", true, {}, kNoKeyword},
        // Looks like a keyword, is none: the keyword is the part before the first backslash.
        ScopeCase{"KeywordAsSubfolderOnly", true, {"<&H10>\\DESKTOPUSER"}, kNoKeyword}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
