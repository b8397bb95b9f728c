/*
 * Draws the report chart from a stacked bar series of two bar sets and a line series, both
 * attached to a category axis at the bottom and a value axis at the left. addBar appends the value
 * to one set and 0 to the other, so both sets keep the same length and each category shows one
 * colour. highest_ records the largest value passed to addBar or addLimitPoint, and scaleAxes sets
 * the left range from it after every change. clear empties the sets, the line and the categories,
 * then resets the scale.
 */
#include "tallyhour/windows/report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLineSeries>
#include <QLinearGradient>
#include <QStackedBarSeries>
#include <QValueAxis>

const QColor ReportChart::kReachedColor(0, 160, 0);
const QColor ReportChart::kBelowColor(210, 0, 0);

namespace {
// ObjectMode measures the gradient within each bar's own bounds, so every bar runs from a lighter
// left edge through its colour to a darker right edge.
QBrush gradientBrush(const QColor& color) {
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0.0, color.lighter(150));
    gradient.setColorAt(0.5, color);
    gradient.setColorAt(1.0, color.darker(150));
    return QBrush(gradient);
}

QBarSet* barSet(const char* name, const QColor& color) {
    // The set has no name because the legend is hidden.
    auto* set = new QBarSet(QString());
    set->setObjectName(QString::fromLatin1(name));
    set->setColor(color);
    set->setBrush(gradientBrush(color));
    set->setPen(Qt::NoPen);
    return set;
}
} // namespace

ReportChart::ReportChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);

    Chart1 = new QChart;
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->legend()->hide();

    Series1 = new QStackedBarSeries(Chart1);
    Series1->setObjectName(QStringLiteral("Series1"));
    reached_ = barSet("reached", kReachedColor);
    below_ = barSet("below", kBelowColor);
    Series1->append(reached_);
    Series1->append(below_);
    Series1->setLabelsVisible(false);

    Series2 = new QLineSeries(Chart1);
    Series2->setObjectName(QStringLiteral("Series2"));
    QPen line(kReachedColor);
    line.setWidth(3);
    Series2->setPen(line);
    Series2->setPointsVisible(false);
    Series2->setPointLabelsVisible(false);

    Chart1->addSeries(Series1);
    Chart1->addSeries(Series2);
    bottomAxis_ = new QBarCategoryAxis(Chart1);
    // Upright dates stay readable however many bars the period has.
    bottomAxis_->setLabelsAngle(-90);
    leftAxis_ = new QValueAxis(Chart1);
    leftAxis_->setLabelFormat(QStringLiteral("%.2f"));
    Chart1->addAxis(bottomAxis_, Qt::AlignBottom);
    Chart1->addAxis(leftAxis_, Qt::AlignLeft);
    // Both series use both axes so that bars and line share one value scale. The line's x values
    // are point indexes, which line up with the category positions.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(Series1), static_cast<QAbstractSeries*>(Series2)}) {
        series->attachAxis(bottomAxis_);
        series->attachAxis(leftAxis_);
    }
    setChart(Chart1);
    scaleAxes();
}

void ReportChart::clear() {
    reached_->remove(0, reached_->count());
    below_->remove(0, below_->count());
    Series2->clear();
    bottomAxis_->clear();
    highest_ = 0.0;
    scaleAxes();
}

void ReportChart::addBar(double value, const QString& label, bool reachedLimit) {
    (reachedLimit ? reached_ : below_)->append(value);
    (reachedLimit ? below_ : reached_)->append(0.0);
    // The category axis keeps each text once, but a day may have several records: a repeated
    // date gets invisible marks so that every bar keeps its own category.
    QString category = label;
    while (bottomAxis_->categories().contains(category)) {
        // Example: a second "01.02" becomes "01.02" plus one zero-width space, and a third gets
        // two.
        category += QChar(0x200B);
    }
    bottomAxis_->append(category);
    highest_ = std::max(highest_, value);
    scaleAxes();
}

void ReportChart::addLimitPoint(double value) {
    // x is the point count before the append, so points sit at 0, 1, 2 and so on, matching the bar
    // order.
    Series2->append(Series2->count(), value);
    highest_ = std::max(highest_, value);
    scaleAxes();
}

void ReportChart::scaleAxes() {
    // Example: a highest value of 7.5 gives a range of 0 to 8.25 before nice numbers round it.
    // With nothing above 0 the range is 0 to 1, so the axis still has a span.
    leftAxis_->setRange(0.0, highest_ > 0.0 ? highest_ * 1.1 : 1.0);
    leftAxis_->applyNiceNumbers();
}
