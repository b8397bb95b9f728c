// The file-backed registry: values survive in the REGEDIT4 text that other tools read, names
// match in any letter case, and a broken hive file is reported and never overwritten.
#include "platform/registry_store.h"
#include "platform/system_root.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// dir_ is declared before store_, so it exists when paths() runs in store_'s initializer. Moving
// the field below store_ would call filePath on a QTemporaryDir not yet built.
class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The fields are, in order, machine, users and user. Machine and users share one subfolder,
    // and user is in another.
    RegistryHivePaths paths() const {
        return {dir_.filePath(QStringLiteral("machine/machine.reg")),
                dir_.filePath(QStringLiteral("machine/users.reg")),
                dir_.filePath(QStringLiteral("user/user.reg"))};
    }
    QByteArray fileText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& path, const QByteArray& bytes) {
        // Makes the parent folder first, because each hive path sits in a subfolder of dir_.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    // Built before each test body runs. Tests that need a fresh read of the files make a second
    // RegistryStore on the same paths.
    RegistryStore store_{paths()};
};

TEST_F(RegistryStoreTest, ValuesRoundTripThroughTheHiveFile) {
    const QString key = QStringLiteral("SOFTWARE\\Tally");
    // Covers backslashes, quotes and a line break in a string, an empty string, a dword with its
    // top bit set, and binary data holding zero bytes, given as a QByteArray and as a pointer plus
    // length.
    const RegistryValue values[] = {
        RegistryValue::string(QStringLiteral("C:\\Program Files\\Tally \"quoted\"\nnext")),
        RegistryValue::string(QString()),
        RegistryValue::dword(0xDEADBEEF),
        RegistryValue::binary(QByteArray("\x00\x01\xFF", 3)),
        RegistryValue::binary("a\0b", 2),
    };
    for (int i = 0; i < 5; ++i)
        store_.setValue(RegistryRoot::LocalMachine, key, QStringLiteral("v%1").arg(i), values[i]);
    store_.setValue(RegistryRoot::LocalMachine, key, QString(), RegistryValue::string("default"));

    // A new store knows only what reached the files, so the values must survive the text format.
    // Names are asked for as V0 to V4, so lookup must ignore case.
    const RegistryStore reopened(paths());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reopened.value(RegistryRoot::LocalMachine, key, QStringLiteral("V%1").arg(i)),
                  values[i])
            << i;
    // An empty value name stands for the key's default value.
    EXPECT_EQ(reopened.value(RegistryRoot::LocalMachine, key, QString())->text,
              QStringLiteral("default"));
    // A value written under LocalMachine must not be found under CurrentUser.
    EXPECT_FALSE(reopened.value(RegistryRoot::CurrentUser, key, QStringLiteral("v0")));
}

// A key's values set together: the key made, the other values kept, and a set that changes
// nothing leaves the hive file as it was (not even replaced).
TEST_F(RegistryStoreTest, SetValuesChangesTheKeyInOneStep) {
    const QString key = QStringLiteral("SOFTWARE\\Tally\\Entry");
    store_.setValue(RegistryRoot::CurrentUser, key, QStringLiteral("Kept"),
                    RegistryValue::dword(7));
    const QList<std::pair<QString, RegistryValue>> values{
        {QStringLiteral("DisplayName"), RegistryValue::string(QStringLiteral("Tallyhour 1.3"))},
        {QStringLiteral("NoModify"), RegistryValue::dword(1)}};
    store_.setValues(RegistryRoot::CurrentUser, key, values);
    // An empty list still creates the key.
    store_.setValues(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Empty"), {});

    const RegistryStore reopened(paths());
    // Existing values are kept, and names come back in the order they were first set.
    EXPECT_EQ(reopened.valueNames(RegistryRoot::CurrentUser, key),
              QStringList({QStringLiteral("Kept"), QStringLiteral("DisplayName"),
                           QStringLiteral("NoModify")}));
    EXPECT_EQ(reopened.value(RegistryRoot::CurrentUser, key, QStringLiteral("DisplayName")),
              values[0].second);
    EXPECT_TRUE(reopened.keyExists(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Empty")));

    // Returns the user hive's inode, or 0 when stat fails. A file replaced by a new one would get
    // a new inode, so an equal inode shows the file was not replaced.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(QFile::encodeName(paths().user).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const ino_t before = inode();
    // Setting the same values again changes nothing, so the file must stay the same one.
    store_.setValues(RegistryRoot::CurrentUser, key, values);
    EXPECT_EQ(inode(), before);
}

TEST_F(RegistryStoreTest, WritesRegedit4Text) {
    store_.setValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Ostrel Setup"),
                    QStringLiteral("Path"), RegistryValue::string(QStringLiteral("a\\b")));
    store_.setValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Ostrel Setup"),
                    QStringLiteral("Count"), RegistryValue::dword(42));
    store_.createKey(RegistryRoot::ClassesRoot, QStringLiteral(".tly"));
    // Each key line uses the full root name and is followed by a blank line. Backslashes in
    // strings are doubled, and a dword is eight lower-case hex digits, so 42 is 0000002a. A
    // ClassesRoot key is stored under LocalMachine's SOFTWARE\Classes in the machine file.
    EXPECT_EQ(fileText(paths().machine),
              QByteArray("REGEDIT4\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel Setup]\n"
                         "\"Path\"=\"a\\\\b\"\n"
                         "\"Count\"=dword:0000002a\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.tly]\n\n"));
    EXPECT_TRUE(
        store_.keyExists(RegistryRoot::LocalMachine, QStringLiteral("software\\classes\\.TLY")));
}

TEST_F(RegistryStoreTest, ReadsFilesWrittenByOtherTools) {
    // Covers a byte-order mark, CR LF endings, a comment, hex data continued onto the next line
    // with a backslash, a numbered hex(2) type and @ for the default value.
    writeFile(paths().user, "\xEF\xBB\xBFREGEDIT4\r\n; a comment\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                            "\"ResourceLocale\"=\"00000407\"\r\n"
                            "\"Blob\"=hex:01,02,\\\r\n  03,04\r\n"
                            "\"Expand\"=hex(2):25,00\r\n"
                            "@=\"x\"\r\n");
    const QString key = QStringLiteral("control panel\\desktop");
    EXPECT_EQ(store_.value(RegistryRoot::CurrentUser, key, QStringLiteral("resourcelocale"))->text,
              QStringLiteral("00000407"));
    EXPECT_EQ(store_.value(RegistryRoot::CurrentUser, key, QStringLiteral("Blob"))->bytes,
              QByteArray("\x01\x02\x03\x04"));
    const auto expand = store_.value(RegistryRoot::CurrentUser, key, QStringLiteral("Expand"));
    // The number inside hex(N) is kept as binaryType.
    EXPECT_EQ(expand->binaryType, 2);
    // Names are listed in file order, and the @ value is listed as an empty name.
    EXPECT_EQ(store_.valueNames(RegistryRoot::CurrentUser, key),
              QStringList({QStringLiteral("ResourceLocale"), QStringLiteral("Blob"),
                           QStringLiteral("Expand"), QString()}));
}

TEST_F(RegistryStoreTest, KeysExistThroughTheirSubkeysAndDeleteWithThem) {
    const auto root = RegistryRoot::CurrentUser;
    store_.setValue(root, QStringLiteral("Software\\Tally\\Window"), QStringLiteral("Left"),
                    RegistryValue::dword(10));
    store_.createKey(root, QStringLiteral("Software\\Tally\\Empty"));
    store_.createKey(root, QStringLiteral("Software\\Tallyhour"));
    // A key with only subkeys exists. Leading, trailing and doubled backslashes are ignored, and a
    // path matches whole components only, so "Tal" matches neither "Tally" nor "Tallyhour".
    EXPECT_TRUE(store_.keyExists(root, QStringLiteral("SOFTWARE\\TALLY")));
    EXPECT_TRUE(store_.keyExists(root, QStringLiteral("\\Software\\\\Tally\\")));
    EXPECT_FALSE(store_.keyExists(root, QStringLiteral("Software\\Tal")));
    // Only direct children are listed, in creation order and with their stored spelling.
    EXPECT_EQ(store_.subKeyNames(root, QStringLiteral("software\\tally")),
              QStringList({QStringLiteral("Window"), QStringLiteral("Empty")}));

    // Deleting removes the whole subtree and returns true. The sibling that merely shares a prefix
    // survives, and a second delete returns false.
    EXPECT_TRUE(store_.deleteKey(root, QStringLiteral("Software\\Tally")));
    EXPECT_FALSE(store_.keyExists(root, QStringLiteral("Software\\Tally\\Window")));
    EXPECT_TRUE(store_.keyExists(root, QStringLiteral("Software\\Tallyhour")));
    EXPECT_FALSE(store_.deleteKey(root, QStringLiteral("Software\\Tally")));
}

TEST_F(RegistryStoreTest, DeleteValueKeepsTheKey) {
    const auto root = RegistryRoot::Users;
    const QString key = QStringLiteral(".DEFAULT\\Control Panel\\International");
    store_.setValue(root, key, QStringLiteral("Locale"), RegistryValue::string("00000409"));
    // deleteValue matches names in any case and returns whether something was removed, and the key
    // stays afterwards. The Users root is kept in the users file.
    EXPECT_TRUE(store_.deleteValue(root, key, QStringLiteral("LOCALE")));
    EXPECT_FALSE(store_.deleteValue(root, key, QStringLiteral("Locale")));
    EXPECT_TRUE(store_.keyExists(root, key));
    EXPECT_TRUE(QFile::exists(paths().users));
}

struct BrokenHive {
    const char* name;
    QByteArray text;
};

class BrokenHiveFile : public RegistryStoreTest, public testing::WithParamInterface<BrokenHive> {};

TEST_P(BrokenHiveFile, IsReportedAndLeftUntouched) {
    // For every broken text, a read and a write must both throw RegistryError, and the file's
    // bytes must stay as planted.
    writeFile(paths().machine, GetParam().text);
    EXPECT_THROW(store_.keyExists(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE")),
                 RegistryError);
    EXPECT_THROW(store_.setValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\X"),
                                 QStringLiteral("v"), RegistryValue::dword(1)),
                 RegistryError);
    EXPECT_EQ(fileText(paths().machine), GetParam().text);
}

// The broken texts are: no header line, a value before any key, an unclosed string, a dword that
// is not hex, a bad hex digit and a key line starting with '-'.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenHiveFile,
    testing::Values(BrokenHive{"NoHeader", "[HKEY_LOCAL_MACHINE\\A]\n"},
                    BrokenHive{"ValueBeforeKey", "REGEDIT4\n\"a\"=\"b\"\n"},
                    BrokenHive{"UnclosedString", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\n"},
                    BrokenHive{"BadDword", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:xyz\n"},
                    BrokenHive{"BadHex", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:1g\n"},
                    BrokenHive{"DeletionLine", "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Long names and HK short forms are accepted in any case. A root outside the four gives an empty
// result.
TEST(RegistryRootNames, LongAndShortFormsInAnyCase) {
    EXPECT_EQ(registryRootFromName(u"hkey_local_machine"), RegistryRoot::LocalMachine);
    EXPECT_EQ(registryRootFromName(u"HKCU"), RegistryRoot::CurrentUser);
    EXPECT_EQ(registryRootFromName(u"HKEY_CLASSES_ROOT"), RegistryRoot::ClassesRoot);
    EXPECT_EQ(registryRootFromName(u"hku"), RegistryRoot::Users);
    EXPECT_FALSE(registryRootFromName(u"HKEY_CURRENT_CONFIG"));
}

// TALLYHOUR_ROOT prefixes the machine hive's path, and XDG_CONFIG_HOME holds the user hive. With
// the root variable unset, systemRoot is "/" and underSystemRoot returns a path unchanged.
TEST(RegistryHiveLocation, MachineUnderTheRootPrefixUserUnderXdgConfig) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldRoot = qgetenv("TALLYHOUR_ROOT");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("TALLYHOUR_ROOT", dir.filePath(QStringLiteral("root")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const RegistryHivePaths paths = RegistryHivePaths::ofThisSystem();
    EXPECT_EQ(paths.machine,
              dir.filePath(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg")));
    EXPECT_EQ(paths.user, dir.filePath(QStringLiteral("config/tallyhour/registry/user.reg")));
    qunsetenv("TALLYHOUR_ROOT");
    EXPECT_EQ(systemRoot(), QStringLiteral("/"));
    EXPECT_EQ(underSystemRoot(QStringLiteral("/opt/x")), QStringLiteral("/opt/x"));
    // Both variables are put back first. Those that were empty before are then unset, so a
    // variable that was unset ends unset.
    qputenv("TALLYHOUR_ROOT", oldRoot);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldRoot.isEmpty())
        qunsetenv("TALLYHOUR_ROOT");
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
