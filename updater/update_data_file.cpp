/*
 * Parses the INI-like data file once into lower-cased section and key maps. value, releaseVersion
 * and packageAddress only read those maps, and packageAddress resolves relative packages against
 * the file's own address.
 */
#include "updater/update_data_file.h"

#include <QStringList>

#include <algorithm>

namespace {
// An empty or non-numeric part fails toULongLong, so "1..2" and "1.a" both throw.
QList<qulonglong> versionParts(const QString& version) {
    QList<qulonglong> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        parts.append(part.toULongLong(&ok));
        if (!ok) {
            throw DataFileError("\"" + version.toStdString() + "\" is not a version number");
        }
    }
    return parts;
}
} // namespace

UpdateDataFile::UpdateDataFile(const QUrl& address, const QByteArray& text) : address_(address) {
    // Null until the first "[...]" header, so key lines before any section are dropped. A repeated
    // header reopens the same map, and a later duplicate key overwrites the earlier one.
    QHash<QString, QString>* section = nullptr;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = &sections_[line.mid(1, line.size() - 2).trimmed().toLower()];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals > 0 drops lines with no '=' and lines whose key would be empty.
        if (section != nullptr && equals > 0) {
            section->insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
        }
    }
}

QString UpdateDataFile::value(const QString& section, const QString& key) const {
    return sections_.value(section.toLower()).value(key.toLower());
}

QString UpdateDataFile::releaseVersion() const {
    const QString version = value(kRelease, QStringLiteral("Version"));
    if (version.isEmpty()) {
        throw DataFileError("it names no version");
    }
    // Called only so that it can throw; the version is returned exactly as written.
    versionParts(version);
    return version;
}

QUrl UpdateDataFile::packageAddress(const QString& section) const {
    const QString package = value(section, QStringLiteral("Package"));
    if (package.isEmpty()) {
        throw DataFileError("it names no package for \"" + section.toStdString() + "\"");
    }
    return address_.resolved(QUrl(package));
}

int compareVersions(const QString& a, const QString& b) {
    QList<qulonglong> left = versionParts(a);
    QList<qulonglong> right = versionParts(b);
    // The shorter list is padded with zeros, so "1.4" and "1.4.0" compare equal; QList's
    // lexicographic < then decides, and [1,10] is above [1,9].
    const qsizetype size = std::max(left.size(), right.size());
    left.resize(size);
    right.resize(size);
    return left < right ? -1 : (right < left ? 1 : 0);
}
