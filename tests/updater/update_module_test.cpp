// The update module against a real HTTP server on the loopback: the check, the question, the
// signed download and its run, and the refusal of everything whose signature fails.
#include "updater/update_module.h"

#include "tests/support/http_server.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/wait.h"
#include "tests/updater/minisign_signer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Each test gets a temporary folder holding the work folder, the installed public key and the
// marker a package leaves. It also gets a loopback HTTP server, a signer whose key is the
// installed one, and scripted prompts that record every notice, question and error and hand out
// queued answers.
class UpdateModuleTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(QDir().mkpath(work()));
        // Installs the signer's public key, so signatures made by `signer` are the trusted ones
        // and any other signer's fail. The no-key case deletes this file after SetUp has written
        // it.
        write(keyFile(), signer.publicKeyFile());
    }

    // Tests expect this folder to be empty after a declined offer or a refusal, which is how they
    // show that nothing was stored.
    QString work() const { return dir.path() + QStringLiteral("/work"); }
    QString keyFile() const { return dir.path() + QStringLiteral("/OstrelInternetUpdater.pub"); }
    // This file appears only when a package script runs, so its presence is the proof that a
    // package was started.
    QString marker() const { return dir.path() + QStringLiteral("/ran.txt"); }
    // An ASSERT here only returns from this helper, but gtest still marks the test as failed.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A package that leaves a mark when it runs and ends with `exitCode`.
    QByteArray package(int exitCode = 0) const {
        // The marker path is quoted so that a temporary path with spaces stays one shell word. The
        // exit code lets the component tests tell a failing package from a passing one.
        return "#!/bin/sh\necho ran > '" + marker().toUtf8() + "'\nexit " +
               QByteArray::number(exitCode) + "\n";
    }
    // Serves a file and, beside it, its signature for its own name by the installed key.
    void putSigned(const QString& path, const QByteArray& bytes) const {
        // The signature sits beside the file under the added ".minisig" and is made for the file's
        // last path segment, so "update/x.dat" is signed for "x.dat". The module is expected to
        // check that name against the file it fetched.
        server.put(path, bytes);
        server.put(path + QStringLiteral(".minisig"),
                   signer.signFile(bytes, path.mid(path.lastIndexOf(u'/') + 1)));
    }
    // Serves the signed data file naming `version` and its package, signed by `by` (none:
    // unsigned).
    void serveRelease(const QString& version, const QByteArray& bytes,
                      const MinisignSigner* by) const {
        // The data file is signed by the trusted key every time, and only the package's signature
        // varies with `by`. Its package address is relative and is served below, under the data
        // file's folder.
        putSigned(QStringLiteral("update/tallyhour.dat"),
                  "; update information\n[Tallyhour]\nVersion=" + version.toUtf8() +
                      "\nPackage=packages/tallyhour-setup.run\n");
        server.put(QStringLiteral("update/packages/tallyhour-setup.run"), bytes);
        // With a null signer no signature file exists at all, which the unsigned case relies on.
        if (by != nullptr) {
            server.put(QStringLiteral("update/packages/tallyhour-setup.run.minisig"),
                       by->signFile(bytes, QStringLiteral("tallyhour-setup.run")));
        }
    }

    int run(const QStringList& arguments) {
        UpdateModule module({.prompts = prompts,
                             .installedVersion = QStringLiteral("1.2.3.4"),
                             .publicKeyFile = keyFile(),
                             .workFolder = work(),
                             .maxPackageBytes = maxPackageBytes});
        return module.run(ModuleCommandLine::parse(arguments));
    }
    int check(bool silent = false) {
        // /SILENT only drops the up-to-date notice: the declined-offer test checks silently and is
        // still asked.
        QStringList arguments{QStringLiteral("/URL:") +
                                  server.url(QStringLiteral("update/tallyhour.dat")),
                              QStringLiteral("/CHECK")};
        if (silent) {
            arguments << QStringLiteral("/SILENT");
        }
        return run(arguments);
    }
    bool packageRan() const {
        // Polls for up to ten seconds, since an accepted update is not expected to have finished
        // its package when the check returns, unlike the component download.
        return support::waitUntil([this] { return QFileInfo::exists(marker()); }, 10s);
    }

    QTemporaryDir dir;
    support::HttpServer server;
    MinisignSigner signer;
    support::ScriptedPrompts prompts;
    // 512 MiB, far above any package here; one test lowers it to one byte below its package.
    qint64 maxPackageBytes = qint64{512} * 1024 * 1024;
};

// One up-to-date check: the served version, whether /SILENT is passed, and the single notice
// expected, or null for none.
struct CurrentCase {
    const char* name;
    const char* release;
    bool silent;
    const char* notice;
};

class UpToDateTest : public UpdateModuleTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(UpToDateTest, TellsOnlyWhenNotSilent) {
    const CurrentCase& c = GetParam();
    serveRelease(QString::fromLatin1(c.release), package(), &signer);

    EXPECT_EQ(check(c.silent), UpdateModule::Done);

    EXPECT_EQ(prompts.notices, c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList{});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    // An up-to-date release is never downloaded, so the work folder stays empty.
    EXPECT_TRUE(QDir(work()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpToDateTest,
    ::testing::Values(CurrentCase{"Same", "1.2.3.4", false, "Tallyhour 1.2.3.4 is up to date."},
                      CurrentCase{"SameSilent", "1.2.3.4", true, nullptr},
                      // Versions compare by number, not as text; a missing part counts as 0.
                      CurrentCase{"OlderShorter", "1.2.3", false,
                                  "Tallyhour 1.2.3.4 is up to date."},
                      CurrentCase{"OlderByNumberSilent", "1.2.3.3", true, nullptr},
                      CurrentCase{"OlderMinorSilent", "1.1.9.99", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateModuleTest, NewerReleaseDeclinedDownloadsNothing) {
    serveRelease(QStringLiteral("1.2.3.10"), package(), &signer);
    prompts.answers.push_back(false);

    EXPECT_EQ(check(true), UpdateModule::Done);

    EXPECT_EQ(prompts.questions, QStringList{"Tallyhour 1.2.3.10 is available; you have 1.2.3.4.\n"
                                             "Download and install it now?"});
    EXPECT_TRUE(QDir(work()).isEmpty());
}

// The "yes" answer leads on to the download, the signature checks and the run of the package.
TEST_F(UpdateModuleTest, NewerReleaseAcceptedRunsTheVerifiedPackage) {
    serveRelease(QStringLiteral("1.3.0.0"), package(), &signer);
    prompts.answers.push_back(true);

    EXPECT_EQ(check(), UpdateModule::Done);

    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_TRUE(packageRan());
}

// One refused download: how the release is served, the text expected in the single error box, and
// whether the question came before the refusal.
struct RefusalCase {
    const char* name;
    // Serves the release; may remove the key file.
    std::function<void(UpdateModuleTest& test)> serve;
    // What the one error box must say after "The download was refused and nothing was run: ".
    const char* reason;
    // Whether the data file was trusted far enough to offer its release.
    bool asked = true;
};

// `other` is a second signer whose public key is never installed.
class RefusedDownloadTest : public UpdateModuleTest,
                            public ::testing::WithParamInterface<RefusalCase> {
public:
    MinisignSigner other;
};

TEST_P(RefusedDownloadTest, RunsNothingAndSaysWhy) {
    GetParam().serve(*this);
    // The answer is queued in every case. When the data file is refused, no question is asked and
    // the answer stays unused.
    prompts.answers.push_back(true);

    EXPECT_EQ(check(), UpdateModule::Refused);

    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("The download was refused and nothing was run: "));
    EXPECT_TRUE(prompts.errors[0].contains(QString::fromUtf8(GetParam().reason)))
        << prompts.errors[0].toStdString();
    // A refusal of the data file comes before the offer, so no question is recorded; a refusal of
    // the package comes after the "yes".
    EXPECT_EQ(prompts.questions.size(), GetParam().asked ? 1 : 0);
    // The refusal came before anything was stored or started.
    EXPECT_TRUE(QDir(work()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(marker()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownloadTest,
    ::testing::Values(
        RefusalCase{"SignedByAnotherKey",
                    [](UpdateModuleTest& t) {
                        // The static_cast holds because each lambda is only called from the test
                        // body, with the RefusedDownloadTest itself.
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), &test.other);
                    },
                    "the signature was made with another key."},
        RefusalCase{"ChangedAfterSigning",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        // Signs the same script with exit code 7 by the trusted key and serves
                        // that signature over the exit-0 package, so the key and the name are
                        // right and only the bytes differ.
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), nullptr);
                        test.server.put(
                            QStringLiteral("update/packages/tallyhour-setup.run.minisig"),
                            test.signer.sign(test.package(7)));
                    },
                    "the signature does not match the file."},
        RefusalCase{"Unsigned",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        // No signature file is served for the package at all.
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), nullptr);
                    },
                    "tallyhour-setup.run has no signature."},
        RefusalCase{"NoPublicKey",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), &test.signer);
                        // Removing the key after serving leaves the data file itself unverifiable,
                        // so the refusal comes before any question.
                        QFile::remove(test.keyFile());
                    },
                    "no public key to check it with was installed", false},
        // An older release's package, validly signed, served under the newer release's name.
        RefusalCase{"SignedForAnotherFile",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        // The bytes and the trusted key are the same, but the signature names
                        // another file, so only the name check can refuse it.
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), nullptr);
                        test.server.put(
                            QStringLiteral("update/packages/tallyhour-setup.run.minisig"),
                            test.signer.signFile(test.package(),
                                                 QStringLiteral("tallyhour-setup-1.0.run")));
                    },
                    "tallyhour-setup.run was made for \"tallyhour-setup-1.0.run\"."},
        RefusalCase{"DataFileUnsigned",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), &test.signer);
                        // Only the data file's signature is removed. The message starts with the
                        // file's loopback address, whose port varies, so only that prefix is
                        // matched.
                        test.server.remove(QStringLiteral("update/tallyhour.dat.minisig"));
                    },
                    "the update information http://127.0.0.1:", false},
        // The version raised after signing, to offer a package the user never asked for.
        RefusalCase{"DataFileChangedAfterSigning",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        test.serveRelease(QStringLiteral("1.0.0.0"), test.package(), &test.signer);
                        test.server.put(QStringLiteral("update/tallyhour.dat"),
                                        "; update information\n[Tallyhour]\nVersion=2.0.0.0\n"
                                        "Package=packages/tallyhour-setup.run\n");
                    },
                    "the signature does not match the file.", false},
        RefusalCase{"DataFileSignedByAnotherKey",
                    [](UpdateModuleTest& t) {
                        auto& test = static_cast<RefusedDownloadTest&>(t);
                        test.serveRelease(QStringLiteral("2.0.0.0"), test.package(), &test.signer);
                        // The other key signs different bytes as well; the expected message shows
                        // that the key is what gets reported, not the content.
                        test.server.put(QStringLiteral("update/tallyhour.dat.minisig"),
                                        test.other.signFile("[Tallyhour]\nVersion=2.0.0.0\n",
                                                            QStringLiteral("tallyhour.dat")));
                    },
                    "the signature was made with another key.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The package is an absolute address on port 1 of the loopback, where the test expects no server.
// The failure is DownloadFailed, not Refused, and its message starts with that address.
TEST_F(UpdateModuleTest, NewerReleaseButServerGoneAfterTheDataFile) {
    putSigned(QStringLiteral("update/tallyhour.dat"),
              "[Tallyhour]\nVersion=9.0\nPackage=http://127.0.0.1:1/setup.run\n");
    prompts.answers.push_back(true);

    EXPECT_EQ(check(), UpdateModule::DownloadFailed);

    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(
        prompts.errors[0].startsWith("http://127.0.0.1:1/setup.run could not be downloaded: "))
        << prompts.errors[0].toStdString();
}

// Nothing a server sends is kept beyond its limit: 64 KiB for the data file, the module's
// package limit for a package.
TEST_F(UpdateModuleTest, ADataFileOverItsLimitIsReported) {
    // The header plus 65536 padding bytes exceeds 64 KiB, so the data file fails before any
    // signature is looked for; none is served.
    server.put(QStringLiteral("update/tallyhour.dat"),
               "[Tallyhour]\nVersion=9.0\nPackage=setup.run\n" + QByteArray(64 * 1024, ';'));

    EXPECT_EQ(check(true), UpdateModule::DownloadFailed);

    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral("%1 could not be downloaded: the file is "
                                         "larger than 65536 bytes.")
                              .arg(server.url(QStringLiteral("update/tallyhour.dat")))});
    // The oversized data file ends the check before any offer is made.
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(UpdateModuleTest, APackageOverItsLimitIsNeitherKeptNorRun) {
    serveRelease(QStringLiteral("2.0.0.0"), package(), &signer);
    // Lowered after serving; run() builds the module afterwards, so the package is exactly one
    // byte over its limit.
    maxPackageBytes = package().size() - 1;
    prompts.answers.push_back(true);

    EXPECT_EQ(check(), UpdateModule::DownloadFailed);

    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].endsWith(
        QStringLiteral("could not be downloaded: the file is larger than %1 bytes.")
            .arg(maxPackageBytes)))
        << prompts.errors[0].toStdString();
    // Neither a partial package nor a marker is left behind.
    EXPECT_TRUE(QDir(work()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(marker()));
}

TEST_F(UpdateModuleTest, DataFileWithoutVersionIsReported) {
    // The file is correctly signed, so the failure comes from its content: it has no Version key.
    putSigned(QStringLiteral("update/tallyhour.dat"), "[Tallyhour]\nPackage=setup.run\n");

    EXPECT_EQ(check(true), UpdateModule::DownloadFailed);

    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral("The update information at %1 cannot be used: it names no "
                                         "version.")
                              .arg(server.url(QStringLiteral("update/tallyhour.dat")))});
}

// The installer's component download: the package runs to its end and its exit code decides.
class ComponentDownloadTest : public UpdateModuleTest {
public:
    // Serves a signed component list that names "Runtime Library" at an absolute address and
    // "Other" at a relative one. Also serves the runtime package with a signature by `by`, made
    // for "runtime.run".
    void serveComponent(const QByteArray& bytes, const MinisignSigner& by) const {
        // An absolute package address in the list.
        putSigned(QStringLiteral("requirements.dat"),
                  "[Runtime Library]\nPackage=" +
                      server.url(QStringLiteral("files/runtime.run")).toUtf8() +
                      "\n[Other]\nPackage=other.run\n");
        server.put(QStringLiteral("files/runtime.run"), bytes);
        server.put(QStringLiteral("files/runtime.run.minisig"),
                   by.signFile(bytes, QStringLiteral("runtime.run")));
    }
    // /RMODE with /DL: asks for one component from the list at /URL:, instead of an update check.
    int download(const char* component) {
        return run({QStringLiteral("/URL:") + server.url(QStringLiteral("requirements.dat")),
                    QStringLiteral("/RMODE"),
                    QStringLiteral("/DL:") + QString::fromUtf8(component)});
    }
};

TEST_F(ComponentDownloadTest, RunsTheVerifiedPackageToItsEnd) {
    serveComponent(package(0), signer);
    EXPECT_EQ(download("Runtime Library"), UpdateModule::Done);
    // Waited for: the mark is there when the module returns, and the package is gone.
    EXPECT_TRUE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QDir(work()).isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

TEST_F(ComponentDownloadTest, AFailingPackageFailsTheDownload) {
    serveComponent(package(3), signer);
    // The lowercase name still finds "Runtime Library", so names are matched without regard to
    // case. Exit code 3 turns into RunFailed, and the marker shows the package did run.
    EXPECT_EQ(download("runtime library"), UpdateModule::RunFailed);
    EXPECT_TRUE(QFileInfo::exists(marker()));
}

TEST_F(ComponentDownloadTest, RefusesAPackageSignedByAnotherKey) {
    const MinisignSigner other;
    serveComponent(package(0), other);
    EXPECT_EQ(download("Runtime Library"), UpdateModule::Refused);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_EQ(prompts.errors.size(), 1);
}

// Another component's package, validly signed, served for this one.
TEST_F(ComponentDownloadTest, RefusesAnotherComponentsPackage) {
    serveComponent(package(0), signer);
    // The trusted key and the same bytes, but signed for "other.run", the other component's
    // package, so only the name check can refuse it.
    server.put(QStringLiteral("files/runtime.run.minisig"),
               signer.signFile(package(0), QStringLiteral("other.run")));
    EXPECT_EQ(download("Runtime Library"), UpdateModule::Refused);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].endsWith("runtime.run was made for \"other.run\"."))
        << prompts.errors[0].toStdString();
}

TEST_F(ComponentDownloadTest, UnknownComponentIsReported) {
    serveComponent(package(0), signer);
    // A name the list does not contain fails as a download, with the list's address in the
    // message.
    EXPECT_EQ(download("Missing"), UpdateModule::DownloadFailed);
    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral("The update information at %1 cannot be used: it names no "
                                         "package for \"Missing\".")
                              .arg(server.url(QStringLiteral("requirements.dat")))});
    EXPECT_FALSE(QFileInfo::exists(marker()));
}

} // namespace
