// The yardstick for Tallyhour's idle cost: the least a Qt Widgets program does to show a clock,
// one label updated from a one-second timer. scripts/idle-cost.sh runs it beside Tallyhour.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label;
    label.setMinimumWidth(200);
    const auto showTime = [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    showTime();
    label.show();

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, showTime);
    timer.start(1000);
    return app.exec();
}
