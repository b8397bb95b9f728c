// The built update module, run as the installer runs it: from a folder of its own with the public
// key beside it.
#include "tests/support/file_age.h"
#include "tests/support/http_server.h"
#include "tests/updater/minisign_signer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ModuleProgramTest, DownloadsVerifiesAndRunsAComponentWithTheKeyBesideIt) {
    QTemporaryDir dir;
    support::HttpServer server;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(server.running());
    const MinisignSigner signer;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString module = folder + QStringLiteral("OstrelInternetUpdater.exe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_MODULE_PROGRAM), module));
    QFile key(folder + QStringLiteral("OstrelInternetUpdater.pub"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(signer.publicKeyFile());
    key.close();

    const QString marker = folder + QStringLiteral("installed.txt");
    const QByteArray package = "#!/bin/sh\necho installed > '" + marker.toUtf8() + "'\n";
    const QByteArray list = "[Runtime]\nPackage=runtime.run\n";
    server.put(QStringLiteral("list.dat"), list);
    server.put(QStringLiteral("list.dat.minisig"),
               signer.signFile(list, QStringLiteral("list.dat")));
    server.put(QStringLiteral("runtime.run"), package);
    server.put(QStringLiteral("runtime.run.minisig"),
               signer.signFile(package, QStringLiteral("runtime.run")));

    // A setup package an earlier run kept two days ago.
    const QString temp = folder + QStringLiteral("tmp");
    const QString stale = temp + QStringLiteral("/tallyhour-update-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(stale));
    support::setModifiedAgo(stale, 2 * 24 * 3600);

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temp);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(module, {QStringLiteral("/URL:") + server.url(QStringLiteral("list.dat")),
                       QStringLiteral("/DL:Runtime")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    // The module waited for the component's installer.
    EXPECT_TRUE(QFileInfo::exists(marker));
    // The stale folder went, and this run left no folder of its own behind.
    EXPECT_TRUE(QDir(temp).isEmpty());
}

} // namespace
