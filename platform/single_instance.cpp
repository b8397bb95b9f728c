#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(instanceLog, "tallyhour.platform")

const QByteArray raiseMessage = "raise\n";
constexpr int socketTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lock_(QDir(folder).filePath(QStringLiteral(".tallyhour.lock"))) {
    // Only a lock whose process is gone is stale: a running instance keeps it however long it
    // runs, and a killed one leaves it to the next start.
    lock_.setStaleLockTime(0);
    const QString name = serverName(folder);
    if (lock_.tryLock(0)) {
        listen(name);
        return;
    }
    if (lock_.error() == QLockFile::LockFailedError) {
        anotherRuns_ = true;
        if (!askToRaise(name)) {
            qCInfo(instanceLog) << "the running instance could not be asked to show itself";
        }
        return;
    }
    // A folder where no lock can be made (not writable) must not keep the program from running;
    // a running instance that listens still shows itself.
    qCWarning(instanceLog) << "no instance lock in" << folder << "- running without one";
    anotherRuns_ = askToRaise(name);
}

QString SingleInstance::serverName(const QString& folder) {
    const QFileInfo info(folder);
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray key = path.toUtf8() + '\0' + QByteArray::number(::getuid());
    // Socket paths are short; a hash of the folder and the user keeps the name well below.
    return QStringLiteral("tallyhour-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(12).toHex());
}

void SingleInstance::listen(const QString& name) {
    // We hold the lock, so a server name left behind belongs to a killed instance.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) {
        qCWarning(instanceLog) << "a later start cannot show this instance:"
                               << server_.errorString();
        return;
    }
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            if (socket->readLine() == raiseMessage) {
                emit raiseRequested();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}

bool SingleInstance::askToRaise(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(socketTimeoutMs)) {
        return false;
    }
    socket.write(raiseMessage);
    const bool sent = socket.waitForBytesWritten(socketTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}
