#pragma once

#include <QFile>
#include <QString>

// The files of an installed old version that an upgrade reads and runs: a readable uninstall
// information file and an uninstaller "Uninstall Tallyhour" that removes nothing and succeeds.
inline void writeOldVersionFiles(const QString& folder, const QString& informationName) {
    QFile information(folder + QLatin1Char('/') + informationName);
    if (information.open(QIODevice::WriteOnly))
        information.write("<UNINSTALLFILES>\r\n</UNINSTALLFILES>\r\n<REGISTRY>\r\n</REGISTRY>\r\n");
    QFile uninstaller(folder + QStringLiteral("/Uninstall Tallyhour"));
    if (uninstaller.open(QIODevice::WriteOnly))
        uninstaller.write("#!/bin/sh\nexit 0\n");
    uninstaller.setPermissions(uninstaller.permissions() | QFileDevice::ExeOwner);
}
