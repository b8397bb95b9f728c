#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

// The data file could not be read: a missing section or key, a bad version.
TALLYHOUR_ERROR_CLASS(DataFileError);

// The update module's data file ("tallyhour.dat" for the update check, the requirement list for
// component downloads): UTF-8 text of "[Section]" lines and "Key=Value" lines; names are
// case-insensitive, blanks around names and values are dropped, lines starting with ";" and
// blank lines are ignored.
//
//   [Tallyhour]
//   Version=1.4.0.1
//   Package=tallyhour-setup-1.4.0.1.run
//
//   [<component name>]
//   Package=https://example.org/runtime-installer.run
//
// A package address may be relative to the data file's own address. The data file and every
// package are signed: each one's minisign signature lies at its address + ".minisig".
class UpdateDataFile {
public:
    // `address` is where the text came from, for relative package addresses.
    UpdateDataFile(const QUrl& address, const QByteArray& text);

    // The value of a key, or an empty text.
    QString value(const QString& section, const QString& key) const;
    // The newest release's version; throws DataFileError when missing.
    QString releaseVersion() const;
    // The absolute package address of a section; throws DataFileError when missing.
    QUrl packageAddress(const QString& section) const;
    // The newest release's package address.
    QUrl releasePackageAddress() const { return packageAddress(kRelease); }

private:
    static inline const QString kRelease = QStringLiteral("Tallyhour");
    QUrl address_;
    QHash<QString, QHash<QString, QString>> sections_;
};

// Compares two dot-separated version numbers part by part ("1.10" is newer than "1.9"; a missing
// part counts as 0): negative, zero or positive like strcmp. Throws DataFileError when a part is
// not a number.
int compareVersions(const QString& a, const QString& b);
