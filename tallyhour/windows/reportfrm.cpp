/*
 * Builds the report window: parameter and expected-time groups on the left, content checkboxes on
 * the right, and below them a tab page with the report text and another with a ReportChart.
 * showReport resets the period and the user list, then runs the window modally. Create Report
 * gathers the fields into ReportParameters, ExpectedTime and ReportContext and runs
 * runSummaryReport, which sends its output through a WindowOutput to the memo, the chart and the
 * prompts. Afterwards the expected-time fields are written back from the struct. Save Report
 * writes the memo lines to a data file and offers to open it.
 */
#include "tallyhour/windows/reportfrm.h"

#include "platform/atomic_file.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/summary_report.h"
#include "tallyhour/windows/report_chart.h"
#include "ui/error_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kSavedReport = QStringLiteral("SavedReport.txt");
// Used when the settings hold no DailyLimit.
const QTime kDefaultDailyLimit(8, 0, 0);

// A run's lines go to the memo, its bars to the chart and its warning to a notice, as it goes.
class WindowOutput final : public ReportOutput {
public:
    // Holds references to the window's memo, chart and prompts; it lives only for the length of
    // one createreportbtnClick.
    WindowOutput(QPlainTextEdit& memo, ReportChart* chart, Prompts& prompts)
        : memo_(memo), chart_(chart), prompts_(prompts) {}

    void line(const QString& text) override { memo_.appendPlainText(text); }
    void bar(double value, const QString& label, bool reachedLimit) override {
        chart_->addBar(value, label, reachedLimit);
    }
    // The label is ignored: the point's position comes from the order of calls.
    void limitPoint(double value, const QString&) override { chart_->addLimitPoint(value); }
    void warning(const QString& text) override { prompts_.notice(text); }

private:
    QPlainTextEdit& memo_;
    ReportChart* chart_;
    Prompts& prompts_;
};

// Every box made here starts ticked.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* text = new QLabel(QString::fromUtf8(caption), parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setBuddy(buddy);
    return text;
}
} // namespace

Treportfrm::Treportfrm(ProgramCore& core, QWidget* parent) : QDialog(parent), core_(core) {
    setObjectName(QStringLiteral("reportfrm"));
    setWindowTitle(QStringLiteral("Report Form"));
    // The maximize button lets the window grow to show long reports and charts.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    createreportbtn = new QPushButton(QStringLiteral("Create Report"), this);
    createreportbtn->setObjectName(QStringLiteral("createreportbtn"));
    createreportbtn->setDefault(true);
    cancelbtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelbtn->setObjectName(QStringLiteral("cancelbtn"));
    connect(createreportbtn, &QPushButton::clicked, this, &Treportfrm::createreportbtnClick);
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(buildParameters());
    left->addWidget(buildExpected());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildContent());
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(createreportbtn);
    buttons->addWidget(cancelbtn);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    // The tab pages take the extra height, so the report text and chart grow with the window.
    column->addWidget(buildPages(), 1);
    resize(900, 760);
}

QWidget* Treportfrm::buildParameters() {
    auto* group = new QGroupBox(QStringLiteral("Report Parameters"), this);
    group->setObjectName(QStringLiteral("parametersgroup"));
    auto dateEdit = [group](const char* name) {
        auto* edit = new QDateEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        return edit;
    };
    startdate = dateEdit("startdate");
    enddate = dateEdit("enddate");
    const QString dateFormat = core_.environment().format.shortDateFormat();
    for (QDateEdit* edit : {startdate, enddate}) {
        edit->setDisplayFormat(dateFormat);
        // The program sets the dates with signals blocked: only the user's changes count.
        connect(edit, &QDateEdit::dateChanged, this, [this] { datechange = true; });
    }
    username = new QComboBox(group);
    username->setObjectName(QStringLiteral("username"));
    username->setEditable(true);
    username->setMinimumWidth(180);
    rwork = new QCheckBox(QStringLiteral("WORK entry"), group);
    rwork->setObjectName(QStringLiteral("rwork"));
    // Three states: checked selects WORK entries, unchecked selects the others, and partly checked
    // selects both. The box starts partly checked.
    rwork->setTristate(true);
    rwork->setCheckState(Qt::PartiallyChecked);

    auto* form = new QFormLayout(group);
    form->addRow(label(group, "startlbl", "Start Date", startdate), startdate);
    form->addRow(label(group, "endlbl", "End Date", enddate), enddate);
    form->addRow(label(group, "userlbl", "User", username), username);
    form->addRow(rwork);
    return group;
}

QWidget* Treportfrm::buildContent() {
    auto* group = new QGroupBox(QStringLiteral("Report Content"), this);
    group->setObjectName(QStringLiteral("contentgroup"));
    rheader = checkBox(group, "rheader",
                       "Header with basic information as selection period and username");
    // The header is always written.
    rheader->setEnabled(false);
    rdaily = checkBox(group, "rdaily", "Daily list of the recorded hours separated by days");
    rchart = checkBox(group, "rchart", "Chart showing the daily time data");
    rsum = checkBox(group, "rsum", "Sum of recorded hours for the selected period");
    rexpect =
        checkBox(group, "rexpect",
                 "Input of expected workday and worktime information for the selected period");
    rbalance = checkBox(group, "rbalance",
                        "Balance hour calculated from the expected and recorded sum time "
                        "information");
    rreliability =
        checkBox(group, "rreliability", "Reliability of the records used for the calculation");
    auto* column = new QVBoxLayout(group);
    for (QCheckBox* box : {rheader, rdaily, rchart, rsum, rexpect, rbalance, rreliability}) {
        column->addWidget(box);
    }
    return group;
}

QWidget* Treportfrm::buildExpected() {
    auto* group = new QGroupBox(
        QStringLiteral("Workday and worktime information for the selected period"), this);
    group->setObjectName(QStringLiteral("expectedgroup"));
    auto* form = new QFormLayout(group);
    // Adds one labelled text field to the form and returns it.
    auto field = [&](const char* name, const char* labelName, const char* caption) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(120);
        form->addRow(label(group, labelName, caption, edit), edit);
        return edit;
    };
    rworkday = field("rworkday", "workdaylbl", "Working days (without paid holidays)");
    rworktime = field("rworktime", "worktimelbl", "Working hours (without paid holidays)");
    rpaidday = field("rpaidday", "paiddaylbl", "Paid holiday (days)");
    rpaidtime = field("rpaidtime", "paidtimelbl", "Paid holiday (hours)");
    // Every change counts, typed or set by the program.
    connect(rworkday, &QLineEdit::textChanged, this, [this] { daysChanged(rworkday, rworktime); });
    // The paid-day field fills the paid-hour field in the same way.
    connect(rpaidday, &QLineEdit::textChanged, this, [this] { daysChanged(rpaidday, rpaidtime); });
    return group;
}

QWidget* Treportfrm::buildPages() {
    reppages = new QTabWidget(this);
    reppages->setObjectName(QStringLiteral("reppages"));

    // Created without a parent; addTab below puts the page into the tab widget.
    auto* data = new QWidget;
    data->setObjectName(QStringLiteral("datapage"));
    reportmemo = new QPlainTextEdit(data);
    reportmemo->setObjectName(QStringLiteral("reportmemo"));
    reportmemo->setReadOnly(true);
    // Each report line stays on one row, with a horizontal scroll bar instead of wrapping.
    reportmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    commentline = new QLineEdit(data);
    commentline->setObjectName(QStringLiteral("commentline"));
    printnotes = checkBox(data, "printnotes", "Add Notes");
    savereportbtn = new QPushButton(QStringLiteral("Save Report"), data);
    savereportbtn->setObjectName(QStringLiteral("savereportbtn"));
    connect(savereportbtn, &QPushButton::clicked, this, &Treportfrm::savereportbtnClick);
    auto* row = new QHBoxLayout;
    row->addWidget(label(data, "commentlbl", "Comment", commentline));
    row->addWidget(commentline, 1);
    row->addWidget(printnotes);
    row->addWidget(savereportbtn);
    auto* column = new QVBoxLayout(data);
    column->addWidget(reportmemo, 1);
    column->addLayout(row);

    auto* chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("chartpage"));
    chart_ = new ReportChart(chartPage);
    auto* chartColumn = new QVBoxLayout(chartPage);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->addWidget(chart_);

    reppages->addTab(data, QStringLiteral("Report Data"));
    reppages->addTab(chartPage, QStringLiteral("Chart"));
    return reppages;
}

void Treportfrm::showReport() {
    // prepare runs before each modal run; exec returns when the window closes.
    prepare();
    exec();
}

void Treportfrm::prepare() {
    // The default period, today minus 31 days up to today, is set only until the user has changed
    // a date; after that their dates are kept between openings. Signals are blocked so these calls
    // do not set datechange.
    if (!datechange) {
        const QDate today = core_.clock().now().date();
        const QSignalBlocker startBlocker(startdate);
        const QSignalBlocker endBlocker(enddate);
        startdate->setDate(today.addDays(-31));
        enddate->setDate(today);
    }
    // The user list is rebuilt on each opening. The first user is selected, or none (-1) when
    // there are no users; the box is editable, so a name can also be typed.
    username->clear();
    username->addItems(reportUsers(core_.records()));
    username->setCurrentIndex(username->count() > 0 ? 0 : -1);
    // The window always opens on the report data page.
    reppages->setCurrentIndex(0);
}

void Treportfrm::daysChanged(const QLineEdit* days, QLineEdit* hours) {
    // The daily limit is read again on each change, so a new setting takes effect at once. If the
    // conversion throws, an error box is shown and the hours field keeps its text.
    const QTime limit = core_.settings().time(QStringLiteral("DailyLimit"), kDefaultDailyLimit);
    try {
        hours->setText(daysToHours(days->text(), limit, core_.environment().decimalPoint));
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void Treportfrm::createreportbtnClick() {
    // Both outputs are cleared first, so each run starts empty even when it then fails.
    reportmemo->clear();
    chart_->clear();

    ReportParameters parameters;
    parameters.startDate = startdate->date();
    parameters.endDate = enddate->date();
    parameters.user = username->currentText();
    parameters.work = rwork->checkState() == Qt::Checked     ? WorkSelection::Work
                      : rwork->checkState() == Qt::Unchecked ? WorkSelection::NotWork
                                                             : WorkSelection::Both;
    // Designated initializers must follow the member order of the sections struct.
    parameters.sections = {.daily = rdaily->isChecked(),
                           .chart = rchart->isChecked(),
                           .expected = rexpect->isChecked(),
                           .sum = rsum->isChecked(),
                           .balance = rbalance->isChecked(),
                           .reliability = rreliability->isChecked(),
                           .notes = printnotes->isChecked()};
    parameters.comment = commentline->text();
    // The run receives these texts and may change them; they are copied back into the fields after
    // the run.
    ExpectedTime expected{.workDays = rworkday->text(),
                          .workHours = rworktime->text(),
                          .paidDays = rpaidday->text(),
                          .paidHours = rpaidtime->text()};
    const ReportContext context{.messages = core_.messages(),
                                .format = core_.environment().format,
                                .decimalPoint = core_.environment().decimalPoint,
                                .dailyLimitText =
                                    core_.settings().text(QStringLiteral("DailyLimit")),
                                .now = core_.clock().now()};
    WindowOutput output(*reportmemo, chart_, core_.prompts());

    QString failure;
    // An error is kept rather than shown at once, so the fields are still written back from what
    // the run left in expected.
    try {
        runSummaryReport(core_.records(), parameters, expected, context, output);
    } catch (const std::exception& error) {
        failure = errorBoxText(error);
    }
    {
        // The run made the hours follow the days already.
        const QSignalBlocker workBlocker(rworkday);
        // Only the two day fields are connected to daysChanged, so blocking those two is enough to
        // stop the hours being converted again.
        const QSignalBlocker paidBlocker(rpaidday);
        rworkday->setText(expected.workDays);
        rworktime->setText(expected.workHours);
        rpaidday->setText(expected.paidDays);
        rpaidtime->setText(expected.paidHours);
    }
    if (!failure.isEmpty()) {
        // The error box comes last, after the fields are up to date.
        core_.prompts().errorBox(failure);
    }
}

void Treportfrm::savereportbtnClick() {
    const QString text = reportmemo->toPlainText();
    // An empty memo gives no lines, because splitting an empty string would give one empty line.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    const QString path = core_.dataFile(kSavedReport);
    try {
        writeFileAtomically(path, savedReportBytes(lines));
    } catch (const std::exception& error) {
        // On a failed write the error is shown and the open question is skipped.
        core_.prompts().errorBox(errorBoxText(error));
        return;
    }
    // If the user agrees, the saved file is opened with the system's default handler through a
    // local file URL.
    if (core_.prompts().question(QStringLiteral("Open ? ") + path)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}
