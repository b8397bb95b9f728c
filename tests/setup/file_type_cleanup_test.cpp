// Root uninstalling for the user at the desktop rewrites her list of defaults and rebuilds her
// MIME database and entries' cache: what it writes in her home must stay hers.
#include "platform/mime_database.h"
#include "setup/engine/file_type_cleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr unsigned kNobody = 65534;

void write(const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(FileTypeCleanup, WhatRootRewritesInTheUsersHomeIsHers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files away";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home.path());
    const MimePlace place = userMimePlace(environment);
    // Another program's type and entry stay, so the database and the cache are rebuilt.
    write(place.packagesFolder() + QStringLiteral("/other-abc.xml"),
          mimePackageText(QStringLiteral("application/x-other-abc"), QStringLiteral("Other"),
                          QStringLiteral("abc")));
    write(place.applicationsFolder + QStringLiteral("/other-abc.desktop"),
          "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
          "MimeType=application/x-other-abc;\n");
    write(place.defaultsList, "[Default Applications]\n"
                              "application/x-other-abc=other-abc.desktop;\n"
                              "application/x-tallyhour-tly=tallyhour-tly.desktop;\n");

    const Account user{QStringLiteral("nobody"), kNobody, kNobody, home.path()};
    EXPECT_EQ(
        cleanUpFileTypes({place.packagesFolder() + QStringLiteral("/tallyhour-tly.xml"),
                          place.applicationsFolder + QStringLiteral("/tallyhour-tly.desktop")},
                         {}, environment, user),
        QStringList());

    QStringList rewritten{place.defaultsList};
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        rewritten << place.applicationsFolder + QStringLiteral("/mimeinfo.cache");
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        rewritten << place.mimeFolder + QStringLiteral("/mime.cache")
                  << place.mimeFolder + QStringLiteral("/application")
                  << place.mimeFolder + QStringLiteral("/application/x-other-abc.xml");
    }
    for (const QString& file : rewritten) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(QFileInfo(file).ownerId(), kNobody) << file.toStdString();
    }
    // Only what was rewritten: the other program's own files are left as they were.
    EXPECT_EQ(QFileInfo(place.packagesFolder() + QStringLiteral("/other-abc.xml")).ownerId(), 0u);
}

} // namespace
