#pragma once

#include "updater/module_command_line.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class Prompts;

// The update module's work. /CHECK fetches the data file, compares the release it names with
// the installed Tallyhour and, when the user agrees to a newer one, downloads its setup package
// and starts it. /DL: downloads a component's package from a requirement list and runs it to its
// end. The data file and every package are signed with minisign; nothing in the data file is
// used, and nothing downloaded is run, unless its signature verifies against the public key
// shipped beside the module and its signed comment names the file, so that a signed file cannot
// stand in for another one.
class UpdateModule {
public:
    enum ExitCode {
        Done = 0,           // up to date, declined, or the package ran
        UsageFailed = 1,    // bad command line
        DownloadFailed = 2, // the data file or a package could not be fetched or used
        Refused = 3,        // a signature was missing or did not verify
        RunFailed = 4,      // the package could not start or, for a component, failed
    };

    struct Environment {
        Prompts& prompts;
        // FileVersion of the Tallyhour beside the module; empty when there is none.
        QString installedVersion;
        // The minisign public key file.
        QString publicKeyFile;
        // A folder only this user can write, where packages are stored before they run.
        QString workFolder;
        // Runs a verified package: with `wait`, to its end, giving its exit code; without, only
        // started. -1 when it could not start.
        std::function<int(const QString& program, bool wait)> runPackage = {};
        std::chrono::milliseconds dataTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds packageTimeout = std::chrono::minutes(30);
        // A package longer than this is refused while it downloads; it is held in memory until
        // its signature is checked.
        qint64 maxPackageBytes = qint64{512} * 1024 * 1024;
    };

    explicit UpdateModule(Environment environment);

    int run(const ModuleCommandLine& line);

private:
    int check(const QUrl& address, bool silent);
    int component(const QUrl& address, const QString& name);
    QByteArray fetch(const QUrl& address, std::chrono::milliseconds timeout, qint64 maxBytes) const;
    // Downloads a file and its signature at its address + ".minisig"; returns the file once the
    // signature verifies against the installed key and names this file. `what` says what the
    // file is, for messages.
    QByteArray fetchSigned(const QUrl& address, std::chrono::milliseconds timeout, qint64 maxBytes,
                           const char* what) const;
    // Downloads a package and its signature, verifies it and stores it as an executable file;
    // returns its path.
    QString fetchVerified(const QUrl& package) const;

    Environment env_;
};
