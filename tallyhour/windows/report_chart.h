#pragma once

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QStackedBarSeries;
class QValueAxis;

// The report window's chart: one bar per matched record, green where it reached the daily limit
// and red below it, and a green line of the limit beside the bars.
class ReportChart : public QChartView {
    Q_OBJECT
public:
    explicit ReportChart(QWidget* parent = nullptr);

    void clear();
    // Values are fractions of a day.
    void addBar(double value, const QString& label, bool reachedLimit);
    void addLimitPoint(double value);

    static const QColor kReachedColor;
    static const QColor kBelowColor;

private:
    void scaleAxes();

    QChart* Chart1 = nullptr;
    // Bars that reached the limit and bars below it, stacked so that each bar shows one colour.
    QStackedBarSeries* Series1 = nullptr;
    QBarSet* reached_ = nullptr;
    QBarSet* below_ = nullptr;
    QLineSeries* Series2 = nullptr;
    QBarCategoryAxis* bottomAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    double highest_ = 0.0;
};
