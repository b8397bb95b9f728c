// Libraries that the version rule keeps because a version cannot be read: the run succeeds, the
// log names each, and only a run with windows tells the user - once, listing them all.
#include "setup/engine/install_form.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/setup_run_fixture.h"
#include "tests/support/elf_image.h"

#include <gtest/gtest.h>

namespace {

// Each case is one UI mode: name becomes the test's name, switches are the command-line switches
// of that mode, and told says whether the user should get the kept-files notice.
struct KeptCase {
    const char* name;
    UiMode ui;
    const char* switches;
    bool told;
};

class KeptFiles : public SetupRunTest, public testing::WithParamInterface<KeptCase> {
protected:
    // Install targets live in a lib folder inside the sandbox. The copies to install sit at the
    // sandbox's top level, next to the description.
    QString lib(const QString& name) const {
        return folder_.filePath(QStringLiteral("lib/")) + name;
    }
    // A failed open only leaves this helper, but it still marks the test failed.
    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_P(KeptFiles, AreToldOnceInARunWithWindows) {
    const KeptCase& c = GetParam();
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("lib")));
    // Two libraries without a version there (one source has none either), one as new as the
    // source, and one that is not there yet.
    write(lib(QStringLiteral("libplain.so")), "no version there");
    // The target has no readable version while the source does. The version rule can't compare
    // them, so the existing file stays.
    write(folder_.filePath(QStringLiteral("libplain.so")), elfWithVersion("2.0.0.0"));
    write(lib(QStringLiteral("libbare.so.1")), "no version there");
    // Here neither side has a version. Across the two libraries, the log still has one line about
    // the target and one about the source.
    write(folder_.filePath(QStringLiteral("libbare.so.1")), "no version here");
    write(lib(QStringLiteral("libsame.so")), elfWithVersion("1.0.0.0"));
    // With equal readable versions, this library is not one of the kept files, so it appears
    // neither in the notice nor in the version-info log lines.
    write(folder_.filePath(QStringLiteral("libsame.so")), elfWithVersion("1.0.0.0"));
    write(folder_.filePath(QStringLiteral("libnew.so")), "new");
    write(folder_.filePath(QStringLiteral("app")), "app");
    write(folder_.filePath(QStringLiteral("bp-ostrelsetflag.dat")), {});
    QByteArray lines = "app <TO> <PROGRAMFOLDER>\n";
    for (const char* name : {"libplain.so", "libsame.so", "libbare.so.1", "libnew.so"})
        lines += QByteArray(name) + " <TO> " + lib(QLatin1String(name)).toUtf8() + '\n';
    write(folder_.filePath(QStringLiteral("Ostrelset.dat")),
          "<PROGRAMINFO>\nNAME:Tallyhour\nVERSION:1.3\n</PROGRAMINFO>\n<INSTALL>\n" + lines +
              "</INSTALL>\n<MISCELLANEOUS>\nKEEPLOGFILE:1\n</MISCELLANEOUS>\n");
    session_.mode = {c.ui, Switches(QLatin1String(c.switches))};
    // In Normal mode the install window just starts the install at once. The other modes never
    // open it.
    ui_.onInstallWindow = [](InstallForm& form) { form.install(); };

    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success)
        << readSilentFile().toStdString();

    QFile plain(lib(QStringLiteral("libplain.so")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // The kept library still holds its old bytes: it was not overwritten by the newer versioned
    // source.
    EXPECT_EQ(plain.readAll(), "no version there");
    EXPECT_TRUE(QFileInfo::exists(lib(QStringLiteral("libnew.so"))));
    QFile log(session_.files.installLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Cannot get version info for the target file")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Cannot get version info for the source file")), 1);
    // Passive and Silent runs still log each kept file, but tell the user nothing.
    if (!c.told) {
        EXPECT_TRUE(ui_.notices.isEmpty());
        return;
    }
    ASSERT_EQ(ui_.notices.size(), 1);
    // One notice lists every kept file, one per line after a blank line, in the order of the
    // install lines: libplain, then libbare.so.1.
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("These files were already on this computer and were kept, because "
                             "their versions could not be compared with those of this "
                             "installation:\n\n") +
                  lib(QStringLiteral("libplain.so")) + u'\n' + lib(QStringLiteral("libbare.so.1")));
}

// Only Normal has windows to tell the user through. Passive and Silent each carry the switch of
// their mode.
INSTANTIATE_TEST_SUITE_P(Modes, KeptFiles,
                         testing::Values(KeptCase{"Normal", UiMode::Normal, "", true},
                                         KeptCase{"Passive", UiMode::Passive, "/PASSIVE", false},
                                         KeptCase{"Silent", UiMode::Silent, "/SILENT", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
