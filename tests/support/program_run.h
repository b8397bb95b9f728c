#pragma once

#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>

namespace support {

// A built program copied into a fresh program folder inside the sandbox and run from there, as
// a user would run a copied program. It inherits the test's sandboxed environment (HOME, XDG
// folders, system root); environment() adds to it before start(). Standard output and error go
// to one file, output(), for failure messages. A program still running at destruction is killed.
class ProgramRun {
public:
    explicit ProgramRun(const QString& builtProgram)
        : base_(support::sandbox() + QStringLiteral("/tmp/run-XXXXXX")),
          folder_(base_.path() + QStringLiteral("/program/")),
          program_(folder_ + QFileInfo(builtProgram).fileName()),
          ready_(base_.isValid() && QDir().mkpath(folder_) && QFile::copy(builtProgram, program_)) {
        process_.setProgram(program_);
        process_.setWorkingDirectory(base_.path());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(base_.path() + QStringLiteral("/output.txt"));
        process_.setProcessEnvironment(environment_);
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Whether the program folder was made and the program copied into it.
    bool isReady() const { return ready_; }
    // The program folder, with a trailing '/'.
    const QString& folder() const { return folder_; }
    const QString& program() const { return program_; }
    QString filePath(const QString& name) const { return folder_ + name; }

    bool writeFile(const QString& name, const QByteArray& contents) const {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }
    // The file's bytes, or empty when it cannot be read (yet).
    QByteArray readFile(const QString& name) const { return readBytes(filePath(name)); }
    QByteArray output() const { return readBytes(base_.path() + QStringLiteral("/output.txt")); }

    QProcessEnvironment& environment() { return environment_; }
    QProcess& process() { return process_; }

    // A command that start() runs with the program and its arguments appended, such as
    // {"setpriv", "--reuid=nobody", ...}; it must execute the program in its own process, so that
    // signals reach the program. Empty: the program is started itself.
    void setLauncher(QStringList command) { launcher_ = std::move(command); }

    bool start(const QStringList& arguments = {},
               std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        if (launcher_.isEmpty()) {
            process_.setProgram(program_);
            process_.setArguments(arguments);
        } else {
            process_.setProgram(launcher_.front());
            process_.setArguments(launcher_.mid(1) + QStringList{program_} + arguments);
        }
        process_.setProcessEnvironment(environment_);
        process_.start();
        return process_.waitForStarted(static_cast<int>(deadline.count()));
    }

    // Whether the running program has installed a handler for the signal; read from the
    // kernel's view of the process, so a test can wait for it before sending the signal.
    bool catchesSignal(int signalNumber) const {
        const QByteArray status =
            readBytes(QStringLiteral("/proc/%1/status").arg(process_.processId()));
        for (const QByteArray& line : status.split('\n')) {
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
                return ok && ((caught >> (signalNumber - 1)) & 1U) != 0;
            }
        }
        return false;
    }
    bool sendSignal(int signalNumber) const {
        return process_.processId() > 0 &&
               ::kill(static_cast<pid_t>(process_.processId()), signalNumber) == 0;
    }
    bool waitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
        return process_.state() == QProcess::NotRunning ||
               process_.waitForFinished(static_cast<int>(deadline.count()));
    }

private:
    static QByteArray readBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir base_;
    QString folder_;
    QString program_;
    bool ready_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    QStringList launcher_;
    QProcess process_;
};

} // namespace support
