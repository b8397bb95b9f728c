#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// Keeps one running instance per folder: the first start holds a lock file in the folder and
// listens on a local socket named after the folder and the user; a later start finds the lock,
// asks the running instance to show itself and learns that it must not run.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);

    // Whether another instance runs on the folder; it has been asked to show itself.
    bool anotherRuns() const { return anotherRuns_; }
    // The local socket name for the folder and the current user.
    static QString serverName(const QString& folder);

signals:
    // A later start asked this instance to show itself.
    void raiseRequested();

private:
    void listen(const QString& name);
    void accept();
    static bool askToRaise(const QString& name);

    QLockFile lock_;
    QLocalServer server_;
    bool anotherRuns_ = false;
};
