#include "setup/engine/upgrade_carry.h"

#include "platform/atomic_file.h"
#include "platform/durable_copy.h"
#include "platform/error.h"
#include "platform/private_folder.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kIndexName = QStringLiteral("upgindex.dat");

QByteArray encoded(const QString& path) {
    return QUrl::toPercentEncoding(path, "/");
}

QString decoded(const QByteArray& text) {
    return QUrl::fromPercentEncoding(text);
}

QString indexPath(const QString& folder) {
    return folder + QLatin1Char('/') + kIndexName;
}

} // namespace

QString upgradeCarryFolder(const QString& stateFolder) {
    if (stateFolder.isEmpty())
        return {};
    return QDir(stateFolder).filePath(QStringLiteral("OstrelUpgradeTemp"));
}

QList<CarriedFile> carriedFiles(const QString& folder) {
    if (!isPrivateFolder(folder) || !QFileInfo(indexPath(folder)).isFile())
        return {};
    QList<CarriedFile> carried;
    for (const QByteArray& line : readWholeFile(indexPath(folder)).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // The copy's name is a number of ours: nothing in the index can name a file elsewhere.
        bool number = false;
        if (fields.size() != 3 || fields[0].toUInt(&number) == 0 || !number)
            continue;
        carried.append({folder + QLatin1Char('/') + QString::fromLatin1(fields[0]),
                        {decoded(fields[1]), decoded(fields[2])}});
    }
    return carried;
}

QList<CarriedFile> carryFiles(const QString& folder, const QList<UpgradeFile>& files) {
    QDir().mkpath(QFileInfo(folder).path());
    createPrivateFolder(folder);
    QList<CarriedFile> carried;
    QByteArray index;
    for (const UpgradeFile& file : files) {
        if (!QFileInfo(file.original).isFile())
            continue;
        const QByteArray name = QByteArray::number(carried.size() + 1);
        carried.append({folder + QLatin1Char('/') + QString::fromLatin1(name), file});
        index += name + '\t' + encoded(file.original) + '\t' + encoded(file.destination) + '\n';
    }
    writePrivateFileAtomically(indexPath(folder), index);
    for (const CarriedFile& file : std::as_const(carried))
        copyFileDurably(file.file.original, file.copy);
    return carried;
}

QStringList putBackCarriedFiles(const QString& folder) {
    QStringList failed;
    for (const CarriedFile& file : carriedFiles(folder)) {
        if (!QFileInfo(file.copy).isFile())
            continue; // never copied: the run ended before, with the original in place
        // An original still there is the user's own and may be newer than the copy: she kept
        // working with the old version after a killed run, or its upgrade program converted it.
        if (QFileInfo::exists(file.file.original))
            continue;
        try {
            copyFileDurably(file.copy, file.file.original);
        } catch (const Error&) {
            failed << file.file.original;
        }
    }
    if (failed.isEmpty())
        removeCarryFolder(folder);
    return failed;
}

QStringList placeCarriedFiles(const QString& folder) {
    QStringList failed;
    for (const CarriedFile& file : carriedFiles(folder)) {
        if (!QFileInfo(file.copy).isFile())
            continue;
        try {
            copyFileDurably(file.copy, file.file.destination);
        } catch (const Error&) {
            failed << file.file.destination;
        }
    }
    return failed;
}

void removeCarryFolder(const QString& folder) {
    if (!isPrivateFolder(folder))
        return;
    // The index goes last: a run killed meanwhile finds what is left still listed.
    for (const CarriedFile& file : carriedFiles(folder))
        QFile::remove(file.copy);
    QFile::remove(indexPath(folder));
    QDir(folder).removeRecursively();
}
