// ACLITEM: the permission tool's command line, its changes on files of the test's own (getfacl
// and setfacl, package acl), and how the install turns an item into the tool's request.
#include "setup/engine/folder_tokens.h"
#include "setup/engine/permission_tool.h"
#include "setup/engine/security_permissions.h"
#include "setup/engine/setup_description.h"
#include "tests/setup/acl_entries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A nullopt expected value means the arguments must be rejected.
struct RequestCase {
    const char* name;
    QStringList arguments;
    std::optional<QStringList> expected; // permissionArguments() of the request
};

class PermissionCommandLine : public testing::TestWithParam<RequestCase> {};

// Round trip: arguments are parsed and printed again, with switch names upper-cased and put in the
// order OBJECT, WHO, PERMISSION, MODE while values keep their case, so "/mode:SET" comes back as
// "/MODE:SET" and "/Object:/a b" as "/OBJECT:/a b".
TEST_P(PermissionCommandLine, ReadsChangesAndRestores) {
    const std::optional<PermissionRequest> request = permissionRequest(GetParam().arguments);
    ASSERT_EQ(request.has_value(), GetParam().expected.has_value());
    if (request) {
        EXPECT_EQ(permissionArguments(*request), *GetParam().expected);
    }
}

// Rejected: a missing object, a missing mode, RESTORE combined with WHO, a repeated switch, and a
// switch the tool does not know.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PermissionCommandLine,
    testing::Values(
        RequestCase{"Change",
                    {"/OBJECT:/opt/T/data", "/WHO:ann", "/PERMISSION:READ & EXECUTE",
                     "/MODE:GRANT (ADD TO)"},
                    QStringList{"/OBJECT:/opt/T/data", "/WHO:ann", "/PERMISSION:READ & EXECUTE",
                                "/MODE:GRANT (ADD TO)"}},
        RequestCase{"AnyOrderAndCase",
                    {"/mode:SET", "/who:EVERYONE", "/Object:/a b", "/permission:FULL"},
                    QStringList{"/OBJECT:/a b", "/WHO:EVERYONE", "/PERMISSION:FULL", "/MODE:SET"}},
        RequestCase{"Restore",
                    {"/OBJECT:/a", "/RESTORE:user::rw-,group::r--,other::r--"},
                    QStringList{"/OBJECT:/a", "/RESTORE:user::rw-,group::r--,other::r--"}},
        RequestCase{"NoObject", {"/WHO:ann", "/PERMISSION:FULL", "/MODE:SET"}, std::nullopt},
        RequestCase{"NoMode", {"/OBJECT:/a", "/WHO:ann", "/PERMISSION:FULL"}, std::nullopt},
        RequestCase{"RestoreWithWho", {"/OBJECT:/a", "/RESTORE:u::rw-", "/WHO:ann"}, std::nullopt},
        RequestCase{"Twice", {"/OBJECT:/a", "/OBJECT:/b", "/RESTORE:u::rw-"}, std::nullopt},
        RequestCase{"Unknown", {"/OBJECT:/a", "/RESTORE:u::rw-", "-R"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A file or folder, the ACL entries to add first, the request, and the exit code and ACL expected
// afterwards.
struct ChangeCase {
    const char* name;
    bool folder;
    std::function<void(const QString& object)> before; // setfacl calls of the case
    const char* who;
    const char* permission;
    const char* mode;
    PermissionExit exit;
    const char* acl; // after the change
};

class PermissionChange : public testing::TestWithParam<ChangeCase> {
protected:
    // Without getfacl and setfacl neither the cases' setup nor aclOf can work, so the whole suite
    // is skipped.
    void SetUp() override {
        if (!aclToolsPresent())
            GTEST_SKIP() << "getfacl and setfacl (package acl) are not installed";
        ASSERT_TRUE(dir_.isValid());
    }
    QTemporaryDir dir_;
};

// The exit status is not checked; a setfacl that failed surfaces later as an unexpected ACL.
void setfacl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("setfacl"), arguments);
    process.waitForFinished();
}

// Each change touches only the account's entry (a named user, EVERYONE the other class), and its
// restoring ACL puts the object back as it was.
TEST_P(PermissionChange, ChangesTheEntryAndRestoresTheObject) {
    const ChangeCase& c = GetParam();
    const QString object = dir_.filePath(QStringLiteral("object"));
    // The folder starts at rwxr-xr-x and the file at rw-r--r--; every expected ACL string starts
    // from these bits.
    if (c.folder) {
        ASSERT_TRUE(QDir().mkdir(object));
        QFile::setPermissions(object, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    } else {
        QFile file(object);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        QFile::setPermissions(object, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    if (c.before)
        c.before(object);
    // Captured after the case's own setfacl, so the restore is checked against the state the
    // change actually started from.
    const QString before = aclOf(object);

    const PermissionOutcome outcome = changePermissions({object,
                                                         QString::fromLatin1(c.who),
                                                         QString::fromLatin1(c.permission),
                                                         QString::fromLatin1(c.mode),
                                                         {}});
    ASSERT_EQ(outcome.exit, c.exit) << permissionToolMeaning(int(outcome.exit)).toStdString();
    EXPECT_EQ(aclOf(object), QString::fromLatin1(c.acl));
    // A refused change must leave the ACL as it was, which the plain mode-bit strings of those
    // cases check; there is then nothing to restore.
    if (outcome.exit != PermissionExit::Done)
        return;
    EXPECT_EQ(outcome.previous, before);
    // A restore request carries only the object and the previous ACL the change returned.
    EXPECT_EQ(changePermissions({object, {}, {}, {}, outcome.previous}).exit, PermissionExit::Done);
    EXPECT_EQ(aclOf(object), before);
}

// Gives root a read entry first, so GRANT has an entry to add to and REVOKE one to remove.
const auto kRootReads = [](const QString& object) {
    setfacl({QStringLiteral("-m"), QStringLiteral("u:root:r"), object});
};

// Worked cases: GRANT WRITE on root's r-- gives rw- and widens the mask to rw-; DENY leaves root
// with ---; REVOKE drops root's entry while the mask stays r--; EVERYONE sets other directly and
// no mask appears; on a folder READ gives r-x and WRITE gives -wx, since a folder must be entered
// to be used.
INSTANTIATE_TEST_SUITE_P(
    Modes, PermissionChange,
    testing::Values(ChangeCase{"SetRead",
                               false,
                               {},
                               "root",
                               "READ",
                               "SET (REPLACE WITH)",
                               PermissionExit::Done,
                               "user::rw-,user:root:r--,group::r--,mask::r--,other::r--"},
                    ChangeCase{"GrantAddsToTheEntry", false, kRootReads, "root", "WRITE",
                               "GRANT (ADD TO)", PermissionExit::Done,
                               "user::rw-,user:root:rw-,group::r--,mask::rw-,other::r--"},
                    ChangeCase{"DenyTakesFromWhatOthersHave",
                               false,
                               {},
                               "root",
                               "READ",
                               "DENY",
                               PermissionExit::Done,
                               "user::rw-,user:root:---,group::r--,mask::r--,other::r--"},
                    ChangeCase{"RevokeRemovesTheEntry", false, kRootReads, "root", "FULL", "REVOKE",
                               PermissionExit::Done, "user::rw-,group::r--,mask::r--,other::r--"},
                    ChangeCase{"EveryoneIsTheOtherClass",
                               false,
                               {},
                               "EVERYONE",
                               "CHANGE",
                               "SET",
                               PermissionExit::Done,
                               "user::rw-,group::r--,other::rwx"},
                    ChangeCase{"FolderReadCanList",
                               true,
                               {},
                               "root",
                               "READ",
                               "SET",
                               PermissionExit::Done,
                               "user::rwx,user:root:r-x,group::r-x,mask::r-x,other::r-x"},
                    ChangeCase{"FolderWriteCanEnter",
                               true,
                               {},
                               "root",
                               "WRITE",
                               "SET",
                               PermissionExit::Done,
                               "user::rwx,user:root:-wx,group::r-x,mask::rwx,other::r-x"},
                    ChangeCase{"UnknownAccount",
                               false,
                               {},
                               "no-such-account-here",
                               "FULL",
                               "SET",
                               PermissionExit::UnknownAccount,
                               "user::rw-,group::r--,other::r--"},
                    ChangeCase{"UnknownPermission",
                               false,
                               {},
                               "root",
                               "EVERYTHING",
                               "SET",
                               PermissionExit::UnknownPermission,
                               "user::rw-,group::r--,other::r--"},
                    ChangeCase{"ProfileHasNoForm",
                               false,
                               {},
                               "root",
                               "PROFILE",
                               "SET",
                               PermissionExit::PermissionWithoutForm,
                               "user::rw-,group::r--,other::r--"},
                    ChangeCase{"UnknownMode",
                               false,
                               {},
                               "root",
                               "FULL",
                               "TAKE",
                               PermissionExit::UnknownMode,
                               "user::rw-,group::r--,other::r--"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that does not exist and a registry-style path each get their own exit code rather than a
// generic failure.
TEST(PermissionObjects, MissingObjectsAndRegistryKeysAreTheirOwnCodes) {
    EXPECT_EQ(changePermissions({QStringLiteral("/no/such/object"),
                                 QStringLiteral("root"),
                                 QStringLiteral("FULL"),
                                 QStringLiteral("SET"),
                                 {}})
                  .exit,
              PermissionExit::ObjectMissing);
    EXPECT_EQ(changePermissions({QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\T"),
                                 QStringLiteral("root"),
                                 QStringLiteral("FULL"),
                                 QStringLiteral("SET"),
                                 {}})
                  .exit,
              PermissionExit::RegistryObject);
}

// The install resolves the object's tokens and this system's names for the well-known accounts.
TEST(PermissionItems, ResolveTokensAndWellKnownAccounts) {
    // "Authenticated Users" becomes EVERYONE, and the object's token and backslash resolve to
    // "/opt/Tallyhour/data".
    TokenFolders folders;
    folders.programFolder = QStringLiteral("/opt/Tallyhour");
    AclItem item;
    item.object = QStringLiteral("<PROGRAMFOLDER>\\data");
    item.appliesTo = QStringLiteral("Authenticated Users");
    item.permission = QStringLiteral("WRITE");
    item.mode = QStringLiteral("GRANT (ADD TO)");
    EXPECT_EQ(permissionArguments(permissionItem(item, folders, QStringLiteral("ann"))),
              QStringList({"/OBJECT:/opt/Tallyhour/data", "/WHO:EVERYONE", "/PERMISSION:WRITE",
                           "/MODE:GRANT (ADD TO)"}));

    // A custom line replaces the item's fields: quoted values may hold spaces, and "CURRENT USER"
    // becomes the account passed in, here ann.
    item.customLine = QStringLiteral("/OBJECT:\"<PROGRAMFOLDER>\\my data\" /WHO:\"CURRENT USER\" "
                                     "/PERMISSION:FULL /MODE:SET");
    EXPECT_EQ(permissionArguments(permissionItem(item, folders, QStringLiteral("ann"))),
              QStringList(
                  {"/OBJECT:/opt/Tallyhour/my data", "/WHO:ann", "/PERMISSION:FULL", "/MODE:SET"}));

    // A switch the tool does not accept makes the item throw PermissionItemError instead of
    // producing a request.
    item.customLine = QStringLiteral("/OBJECT:/a /RECURSE");
    EXPECT_THROW(permissionItem(item, folders, QStringLiteral("ann")), PermissionItemError);
}

} // namespace
