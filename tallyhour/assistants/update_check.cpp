#include "tallyhour/assistants/update_check.h"

#include "platform/error.h"
#include "platform/text_lines.h"
#include "platform/url_download.h"
#include "platform/whole_file.h"
#include "ui/error_text.h"
#include "ui/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <chrono>

namespace {
const QString kModule = QStringLiteral("OstrelInternetUpdater.exe");
const QString kServers = QStringLiteral("servers.txt");
const QString kDataFile = QStringLiteral("tallyhour.dat");
const QString kTarget = QStringLiteral("down.txt");
// The check runs on the window's thread: a dead network must not hold it longer than this.
constexpr std::chrono::seconds kDownloadTimeout{5};
// The version-information file is a few lines; anything much longer is not one.
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

enum Line {
    NoServer = 6,
    NoServerFile = 7,
    NewVersion = 8,
    SeeRelease = 9,
    UpToDate = 10,
    NoConnection = 11,
    NoReference = 12,
};

} // namespace

UpdateCheck::UpdateCheck(Environment environment) : env_(std::move(environment)) {
    if (!env_.pick) {
        env_.pick = [](int count) {
            return static_cast<int>(QRandomGenerator::global()->bounded(count));
        };
    }
    if (!env_.startModule) {
        env_.startModule = [](const QString& program, const QStringList& arguments) {
            QProcess::startDetached(program, arguments);
        };
    }
}

QStringList UpdateCheck::moduleArguments(const QString& serverLine, Variant variant) {
    QStringList arguments{QStringLiteral("/URL:") + serverLine + kDataFile,
                          QStringLiteral("/CHECK")};
    if (variant == Variant::Silent) {
        arguments << QStringLiteral("/SILENT");
    }
    return arguments;
}

void UpdateCheck::run(Variant variant) {
    try {
        if (QFileInfo::exists(env_.programFolder + kModule)) {
            startModule(variant);
        } else {
            compareVersions(variant);
        }
    } catch (const std::exception& error) {
        env_.prompts.errorBox(errorBoxText(error));
    }
}

void UpdateCheck::startModule(Variant variant) {
    const QString servers = env_.programFolder + kServers;
    if (!QFileInfo::exists(servers)) {
        env_.prompts.errorBox(env_.message(NoServerFile));
        return;
    }
    // A blank line names no server; choosing it would send the module to a bare file name.
    QStringList lines = textLines(QString::fromUtf8(readWholeFile(servers)));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    if (lines.isEmpty()) {
        env_.prompts.errorBox(env_.message(NoServer));
        return;
    }
    const QString& line = lines.at(env_.pick(static_cast<int>(lines.size())));
    // Started on its own: the program neither waits for it nor reads what it did.
    env_.startModule(env_.programFolder + kModule, moduleArguments(line, variant));
}

void UpdateCheck::compareVersions(Variant variant) {
    const QString target = env_.dataFolder + kTarget;
    // A copy kept from an earlier check must not stand in for a download that brought nothing.
    QFile::remove(target);
    const DownloadOutcome outcome =
        downloadToFile(env_.addresses.versionInfo, target, kDownloadTimeout, kMaxVersionFileBytes);
    if (outcome == DownloadOutcome::Failed) {
        throw Exception(env_.message(NoConnection).toStdString());
    }
    if (!QFileInfo::exists(target)) {
        throw Exception(env_.message(NoReference).toStdString());
    }
    const QStringList lines = textLines(QString::fromUtf8(readWholeFile(target)));
    // An empty file names no version at all; it is no reference either.
    if (lines.isEmpty()) {
        throw Exception(env_.message(NoReference).toStdString());
    }
    const QString& newest = lines.first();
    if (newest != env_.version) {
        if (env_.prompts.question(env_.message(NewVersion) + newest + QLatin1Char(' ') +
                                  env_.message(SeeRelease))) {
            env_.openPage(env_.addresses.productPage);
        }
        // The silent check keeps the file after offering a new release.
        if (variant == Variant::Interactive) {
            QFile::remove(target);
        }
        return;
    }
    if (variant == Variant::Interactive) {
        env_.prompts.notice(env_.message(UpToDate));
    }
    QFile::remove(target);
}
