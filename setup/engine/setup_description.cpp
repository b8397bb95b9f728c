/*
 * Derives display text and file-safe names from the parsed product description.
 */
#include "setup/engine/setup_description.h"

QString ProgramInfo::displayVersion() const {
    // A blank or whitespace-only version gives empty; otherwise the untrimmed version follows one
    // space, so "2.0" gives " 2.0".
    return version.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + version;
}

QString fileSafeName(const QString& productName) {
    static const QString unsafe = QStringLiteral(" .<>}{[]()!@#$%^&*;:,?/\\'+~`\"");
    QString safe;
    for (const QChar c : productName) {
        if (!unsafe.contains(c))
            safe.append(c);
    }
    return safe;
}

QString SetupDescription::fileSafeName() const {
    return ::fileSafeName(program.name);
}
