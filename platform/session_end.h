#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into one Qt signal delivered on the event loop's thread,
// so the program can store the running session when the desktop session ends.
// The signals are caught from catchEarly() or from the object's creation, whichever comes first;
// one that arrives before the object exists waits, and is delivered once the event loop runs.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, before the application object exists.
    static void catchEarly();

    explicit SessionEndSignals(QObject* parent = nullptr);
    ~SessionEndSignals() override;

signals:
    void sessionEnding(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};
