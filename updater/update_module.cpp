/*
 * Runs the update module's two modes through injected prompts and a package runner. run dispatches
 * to check or component and turns each error class thrown below into a message box and an exit
 * code. Both modes fetch the data file through fetchSigned, which loads the installed key,
 * downloads the file and its ".minisig", verifies them, and requires the signed comment to name
 * the file. fetchVerified does the same for a package and then writes it into the work folder
 * before it runs.
 */
#include "updater/update_module.h"

#include "platform/atomic_file.h"
#include "platform/url_download.h"
#include "platform/whole_file.h"
#include "ui/prompts.h"
#include "updater/minisign.h"
#include "updater/update_data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
// Data files and signatures are a few lines; anything much longer is not one.
constexpr qint64 kMaxTextBytes = 64 * 1024;

TALLYHOUR_ERROR_CLASS(DownloadError);

// Only builds the error, with the address and the download's own error text; callers throw it.
DownloadError notDownloaded(const QUrl& address, const Download& download) {
    return DownloadError(QStringLiteral("%1 could not be downloaded: %2.")
                             .arg(address.toString(), download.error)
                             .toStdString());
}

// This is the default runner. With wait, it blocks with no time limit and returns the exit code
// only after a normal exit; a crash, a failed start or a failed wait all give -1. Without wait,
// the program is detached and only its start is reported.
int startPackage(const QString& program, bool wait) {
    if (wait) {
        QProcess process;
        process.setProgram(program);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        if (!process.waitForStarted() || !process.waitForFinished(-1)) {
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QProcess::startDetached(program, {}) ? 0 : -1;
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

// An empty runner falls back to startPackage; a runner given in the environment is used as is.
UpdateModule::UpdateModule(Environment environment) : env_(std::move(environment)) {
    if (!env_.runPackage) {
        env_.runPackage = &startPackage;
    }
}

// Only SignatureError yields Refused, so an unverified download is reported apart from a failed
// fetch. Error classes not listed here propagate to the caller.
int UpdateModule::run(const ModuleCommandLine& line) {
    const QUrl address(line.address);
    try {
        return line.mode == ModuleCommandLine::Mode::Check ? check(address, line.silent)
                                                           : component(address, line.component);
    } catch (const DownloadError& error) {
        env_.prompts.errorBox(text(error.what()));
        return DownloadFailed;
    } catch (const DataFileError& error) {
        env_.prompts.errorBox(QStringLiteral("The update information at %1 cannot be used: %2.")
                                  .arg(line.address, text(error.what())));
        return DownloadFailed;
    } catch (const SignatureError& error) {
        env_.prompts.errorBox(QStringLiteral("The download was refused and nothing was run: %1.")
                                  .arg(text(error.what())));
        return Refused;
    } catch (const InOutError& error) {
        env_.prompts.errorBox(text(error.what()));
        return DownloadFailed;
    }
}

int UpdateModule::check(const QUrl& address, bool silent) {
    const UpdateDataFile data(
        address, fetchSigned(address, env_.dataTimeout, kMaxTextBytes, "the update information"));
    const QString release = data.releaseVersion();
    if (env_.installedVersion.isEmpty()) {
        throw DataFileError("the installed Tallyhour's version cannot be read");
    }
    if (compareVersions(release, env_.installedVersion) <= 0) {
        if (!silent) {
            env_.prompts.notice(
                QStringLiteral("Tallyhour %1 is up to date.").arg(env_.installedVersion));
        }
        return Done;
    }
    if (!env_.prompts.question(
            QStringLiteral("Tallyhour %1 is available; you have %2.\nDownload and install it now?")
                .arg(release, env_.installedVersion))) {
        return Done;
    }
    const QString package = fetchVerified(data.releasePackageAddress());
    // The setup package is started but not awaited, so Done means only that it started; its file
    // stays in the work folder.
    if (env_.runPackage(package, false) != 0) {
        env_.prompts.errorBox(QStringLiteral("The setup package %1 could not be started.")
                                  .arg(QFileInfo(package).fileName()));
        return RunFailed;
    }
    return Done;
}

int UpdateModule::component(const QUrl& address, const QString& name) {
    const UpdateDataFile list(
        address, fetchSigned(address, env_.dataTimeout, kMaxTextBytes, "the update information"));
    const QString package = fetchVerified(list.packageAddress(name));
    const int exitCode = env_.runPackage(package, true);
    // The package is removed after it ends, whatever its exit code. A non-zero code, including -1
    // for a failed start, gives RunFailed.
    QFile::remove(package);
    return exitCode == 0 ? Done : RunFailed;
}

QByteArray UpdateModule::fetch(const QUrl& address, std::chrono::milliseconds timeout,
                               qint64 maxBytes) const {
    const Download download = fetchUrl(address.toString(), timeout, maxBytes);
    if (download.outcome != DownloadOutcome::Saved) {
        throw notDownloaded(address, download);
    }
    return download.body;
}

QByteArray UpdateModule::fetchSigned(const QUrl& address, std::chrono::milliseconds timeout,
                                     qint64 maxBytes, const char* what) const {
    // The key is checked and read before anything is downloaded.
    if (!QFileInfo::exists(env_.publicKeyFile)) {
        throw SignatureError("no public key to check it with was installed (" +
                             env_.publicKeyFile.toStdString() + ")");
    }
    const MinisignKey key = MinisignKey::parse(readWholeFile(env_.publicKeyFile));
    const QByteArray bytes = fetch(address, timeout, maxBytes);
    const QUrl signatureAddress(address.toString() + QStringLiteral(".minisig"));
    const Download signature =
        fetchUrl(signatureAddress.toString(), env_.dataTimeout, kMaxTextBytes);
    // A signature reported as Missing is a refusal, exit code 3; any other failed fetch of it is a
    // download failure.
    if (signature.outcome == DownloadOutcome::Missing) {
        throw SignatureError(std::string(what) + " " + address.toString().toStdString() +
                             " has no signature");
    }
    if (signature.outcome != DownloadOutcome::Saved) {
        throw notDownloaded(signatureAddress, signature);
    }
    // A valid signature of some other file (an older release, another component) must not pass
    // for this one: the signed comment names the file it was made for.
    const QString name = QFileInfo(address.path()).fileName();
    const QString signedName = signedFileName(verifyMinisign(key, bytes, signature.body));
    // A path with no file name is refused even when the signed comment names no file, because both
    // names would then be empty and otherwise match.
    if (name.isEmpty() || signedName != name) {
        throw SignatureError("the signature of " + address.toString().toStdString() +
                             " was made for \"" + signedName.toStdString() + "\"");
    }
    return bytes;
}

QString UpdateModule::fetchVerified(const QUrl& package) const {
    const QByteArray bytes =
        fetchSigned(package, env_.packageTimeout, env_.maxPackageBytes, "the package");
    // The stored file is named after the last path segment of the package address.
    const QString path = env_.workFolder + QLatin1Char('/') + QFileInfo(package.path()).fileName();
    writePrivateProgramAtomically(path, bytes);
    return path;
}
