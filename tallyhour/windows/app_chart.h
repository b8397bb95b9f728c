#pragma once

#include <QChartView>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

// The tracker window's chart: one green bar per program with its minutes written on it, the
// programs along the bottom and "Minutes" up the left axis.
class AppChart : public QChartView {
    Q_OBJECT
public:
    explicit AppChart(QWidget* parent = nullptr);

    void clear();
    void addBar(qint64 minutes, const QString& program);
    void setLeftAxisTitle(const QString& title);

    // What the chart shows, in bar order.
    QList<qreal> values() const;
    QStringList programs() const;
    QString leftAxisTitle() const;

    static const QColor kBarColor;

private:
    QChart* chart_ = nullptr;
    QBarSeries* Series1 = nullptr;
    QBarSet* bars_ = nullptr;
    QBarCategoryAxis* bottomAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    qint64 highest_ = 0;
};
