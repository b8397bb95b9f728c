/*
 * Draws the minutes per program as one bar set in a single bar series, with a category axis of
 * program names and a value axis of minutes. Callers call clear(), then addBar() once per program.
 * Each call appends a value and a category in step, so values() and programs() come back in the
 * same order. The left axis grows to fit the highest bar since clear().
 */
#include "tallyhour/windows/app_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLinearGradient>
#include <QValueAxis>

#include <algorithm>

const QColor AppChart::kBarColor(0, 128, 0);

AppChart::AppChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);

    chart_ = new QChart;
    chart_->legend()->hide();
    Series1 = new QBarSeries(chart_);
    Series1->setObjectName(QStringLiteral("Series1"));
    bars_ = new QBarSet(QString());
    // ObjectMode spans the gradient over each bar's own box from left to right: lighter at the
    // left edge, the bar colour in the middle, darker at the right.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0.0, kBarColor.lighter(160));
    gradient.setColorAt(0.5, kBarColor);
    gradient.setColorAt(1.0, kBarColor.darker(150));
    bars_->setColor(kBarColor);
    bars_->setBrush(QBrush(gradient));
    bars_->setPen(Qt::NoPen);
    Series1->append(bars_);
    // The minutes on every bar.
    Series1->setLabelsVisible(true);
    Series1->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series1->setLabelsFormat(QStringLiteral("@value"));
    bars_->setLabelColor(Qt::black);
    chart_->addSeries(Series1);

    bottomAxis_ = new QBarCategoryAxis(chart_);
    // Upright names stay whole however many programs there are.
    bottomAxis_->setLabelsAngle(-90);
    leftAxis_ = new QValueAxis(chart_);
    leftAxis_->setLabelFormat(QStringLiteral("%d"));
    leftAxis_->setTickCount(6);
    leftAxis_->setTitleText(QStringLiteral("Minutes"));
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    Series1->attachAxis(bottomAxis_);
    Series1->attachAxis(leftAxis_);
    setChart(chart_);
    // Starts with no bars and the 0..10 scale that clear() sets.
    clear();
}

void AppChart::clear() {
    bars_->remove(0, bars_->count());
    bottomAxis_->clear();
    highest_ = 0;
    // A fixed range while no bar is there, so the empty chart still shows a scale.
    leftAxis_->setRange(0, 10);
}

void AppChart::addBar(qint64 minutes, const QString& program) {
    bars_->append(static_cast<qreal>(minutes));
    // The category axis keeps each text once; a program listed twice keeps a bar of its own.
    QString category = program;
    while (bottomAxis_->categories().contains(category)) {
        // Appends one more of this character until the text is new: a second "calc" gets one, a
        // third gets two. programs() strips them again.
        category += QChar(0x200B);
    }
    bottomAxis_->append(category);
    highest_ = std::max(highest_, minutes);
    // Room above the highest bar for its label.
    leftAxis_->setRange(0, highest_ > 0 ? static_cast<qreal>(highest_) * 1.15 : 10);
    leftAxis_->applyNiceNumbers();
}

void AppChart::setLeftAxisTitle(const QString& title) {
    leftAxis_->setTitleText(title);
}

QList<qreal> AppChart::values() const {
    QList<qreal> values;
    for (int i = 0; i < bars_->count(); ++i) {
        values.append(bars_->at(i));
    }
    return values;
}

QStringList AppChart::programs() const {
    QStringList programs = bottomAxis_->categories();
    for (QString& program : programs) {
        program.remove(QChar(0x200B));
    }
    return programs;
}

QString AppChart::leftAxisTitle() const {
    return leftAxis_->titleText();
}
