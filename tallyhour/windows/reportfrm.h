#pragma once

#include <QDialog>

class ProgramCore;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ReportChart;

// "Report Form": the summary report of a period for one user, as text and as a chart, and the
// text saved to a file the user can open. Everything typed here keeps its value for the run.
class Treportfrm : public QDialog {
    Q_OBJECT
public:
    explicit Treportfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Prepares the controls for an opening and shows the window; returns when it closes.
    void showReport();
    // The steps of showReport before the window shows.
    void prepare();

    void createreportbtnClick();
    void savereportbtnClick();

private:
    QWidget* buildParameters();
    QWidget* buildContent();
    QWidget* buildExpected();
    QWidget* buildPages();
    // Recomputes the hours field from its days field; a days text that is no number shows the
    // error and leaves the hours as they were.
    void daysChanged(const QLineEdit* days, QLineEdit* hours);

    ProgramCore& core_;
    // Set once the user changed a date: the dates then stop following the current day.
    bool datechange = false;

    QDateEdit* startdate = nullptr;
    QDateEdit* enddate = nullptr;
    QComboBox* username = nullptr;
    QCheckBox* rwork = nullptr;
    QCheckBox* rheader = nullptr;
    QCheckBox* rdaily = nullptr;
    QCheckBox* rchart = nullptr;
    QCheckBox* rsum = nullptr;
    QCheckBox* rexpect = nullptr;
    QCheckBox* rbalance = nullptr;
    QCheckBox* rreliability = nullptr;
    QLineEdit* rworkday = nullptr;
    QLineEdit* rworktime = nullptr;
    QLineEdit* rpaidday = nullptr;
    QLineEdit* rpaidtime = nullptr;
    QPushButton* createreportbtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QTabWidget* reppages = nullptr;
    QPlainTextEdit* reportmemo = nullptr;
    QLineEdit* commentline = nullptr;
    QCheckBox* printnotes = nullptr;
    QPushButton* savereportbtn = nullptr;
    ReportChart* chart_ = nullptr;
};
