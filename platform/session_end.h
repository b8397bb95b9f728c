#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into one Qt signal delivered on the event loop's thread,
// so the program can store the running session when the desktop session ends.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject* parent = nullptr);
    ~SessionEndSignals() override;

signals:
    void sessionEnding(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};
