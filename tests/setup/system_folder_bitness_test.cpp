// A file for the 64-bit system folder has no place on a 32-bit system: it is skipped and the
// install goes on; the other system folder forms are copied on both.
#include "setup/engine/setup_steps.h"
#include "setup/engine/shell_folders.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// host64Bit is written into the host's OS record before the run. copied is the expected outcome
// for folderToken on that host.
struct BitnessCase {
    const char* name;
    bool host64Bit;
    const char* folderToken;
    bool copied;
};

// Gives gtest the case name to print instead of the struct's bytes.
void PrintTo(const BitnessCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemFolderBitness : public SetupRunTest, public testing::WithParamInterface<BitnessCase> {
protected:
    // Removes any libwide.so copied into the system folder, so the next case starts without it.
    void TearDown() override {
        QFile::remove(systemFolder() + QStringLiteral("/libwide.so"));
        SetupRunTest::TearDown();
    }
};

TEST_P(SystemFolderBitness, SkipsThe64BitFolderOnA32BitSystem) {
    const BitnessCase& c = GetParam();
    // The architecture string is changed together with the flag, so both agree on 32-bit or
    // 64-bit.
    host_.osRecord.is64Bit = c.host64Bit;
    host_.osRecord.architecture = c.host64Bit ? QStringLiteral("x86_64") : QStringLiteral("i686");
    makeSilent();
    writeDescription("NAME:Tallyhour\nVERSION:1.3\nUNINSTALLSUPPORT:0");
    makeFile(QStringLiteral("libwide.so"));
    QFile description(folder_.filePath(QStringLiteral("Ostrelset.dat")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    // LF line ends. app always goes to the program folder; libwide.so goes to the token under
    // test.
    description.write("<PROGRAMINFO>\nNAME:Tallyhour\nVERSION:1.3\nUNINSTALLSUPPORT:0\n"
                      "</PROGRAMINFO>\n<INSTALL>\napp <TO> <PROGRAMFOLDER>\nlibwide.so <TO> " +
                      QByteArray(c.folderToken) +
                      "\n</INSTALL>\n<MISCELLANEOUS>\nKEEPLOGFILE:1\n</MISCELLANEOUS>\n");
    description.close();

    // The run succeeds even when libwide.so is skipped, and the program file is still installed
    // after it.
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success)
        << readSilentFile().toStdString();
    EXPECT_EQ(QFileInfo::exists(systemFolder() + QStringLiteral("/libwide.so")), c.copied);
    EXPECT_TRUE(QFileInfo::exists(session_.program.path + QStringLiteral("/app")));
    QFile log(folder_.filePath(QStringLiteral("Install Log-Tallyhour.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log notice appears exactly when the file was skipped.
    EXPECT_EQ(
        log.readAll().contains(" - This OS is only 32-bit and thus this file cannot go to the "
                               "64-bit system folder as it doesn't exist!"),
        !c.copied);
}

// Only <SYSTEMFOLDER64BIT> on a 32-bit host is skipped. The 32-bit token and the plain token,
// written here in lower case, are copied.
INSTANTIATE_TEST_SUITE_P(
    Hosts, SystemFolderBitness,
    testing::Values(BitnessCase{"Wide64On32", false, "<SYSTEMFOLDER64BIT>", false},
                    BitnessCase{"Wide64On64", true, "<SYSTEMFOLDER64BIT>", true},
                    BitnessCase{"Narrow32On32", false, "<SYSTEMFOLDER32BIT>", true},
                    BitnessCase{"PlainOn32", false, "<systemfolder>", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
