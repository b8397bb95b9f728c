#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>

namespace support {

// An X server of the test's own (Xvfb) on a display number the server picks itself, so that
// tests showing real windows can run side by side. Windows on it are found and answered with
// xdotool, as a user at the keyboard would: keys go through the X test extension to the window
// that has the input focus. The server ends with the object.
class PrivateDisplay {
public:
    // Extra arguments go to the server, such as "-extension NAME" to run without an extension.
    explicit PrivateDisplay(const QStringList& extraArguments = {}) {
        server_.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server writes the number it took to standard output once it listens.
        // -noreset: by default the server resets when its last client leaves, and a program
        // that probes the display before it connects for good would find it gone in between.
        server_.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                         QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("1024x768x24")} +
                             extraArguments);
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (!server_.waitForStarted(10000)) {
            return;
        }
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        QByteArray number;
        while (!number.contains('\n') &&
               server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            number += server_.readAllStandardOutput();
        }
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (ok) {
            name_ = QStringLiteral(":%1").arg(display);
        }
    }
    ~PrivateDisplay() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Whether the server runs and told its display number.
    bool isReady() const { return !name_.isEmpty(); }
    // The display name for DISPLAY, such as ":3".
    const QString& name() const { return name_; }
    // Points a program's environment at this display, through Qt's X11 platform.
    void serve(QProcessEnvironment& environment) const {
        environment.insert(QStringLiteral("DISPLAY"), name_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    // Ids of the mapped windows whose title matches the regular expression.
    QStringList visibleWindows(const QString& titlePattern) const {
        QByteArray found;
        if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), titlePattern},
                     &found)) {
            return {};
        }
        return QString::fromLatin1(found).split(u'\n', Qt::SkipEmptyParts);
    }
    // Gives the window the input focus and presses the key there ("Return", "Escape").
    bool pressKey(const QString& window, const QString& key) const {
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                        QStringLiteral("key"), key});
    }

private:
    bool xdotool(const QStringList& arguments, QByteArray* output = nullptr) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        tool.setProcessEnvironment(environment);
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(10000)) {
            tool.kill();
            tool.waitForFinished(5000);
            return false;
        }
        if (output != nullptr) {
            *output = tool.readAllStandardOutput();
        }
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    QProcess server_;
    QString name_;
};

} // namespace support
