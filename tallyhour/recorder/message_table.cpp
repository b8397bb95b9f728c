#include "message_table.h"

#include "text_encoding.h"
#include "whole_file.h"


MessageTable::MessageTable() : lines_(builtIn()) {}

QString MessageTable::line(int k) const {
    return k >= 0 && k < lines_.size() ? lines_[k] : QString();
}

void MessageTable::loadFromFile(const QString& path) {
    const QByteArray bytes = readWholeFile(path);
    lines_ = decodeLines(bytes);
}

QStringList MessageTable::decodeLines(const QByteArray& bytes) {
    QString text = decodeMarkedText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end does not start another line.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

const QStringList& MessageTable::builtIn() {
    static const QStringList lines = {
        QStringLiteral("Are you sure ?"),
        QStringLiteral("Work started at "),
        QStringLiteral("Existing file! Do you want to overwrite?"),
        QStringLiteral("Daily worktime limit has been reached! Go home..."),
        QStringLiteral("Current time : "),
        QStringLiteral("Content has changed. Would you like to save it ?"),
        QStringLiteral("No server found !"),
        QStringLiteral("No server specification found !"),
        QStringLiteral("New version found : "),
        QStringLiteral("Would you like to check this new release on the web?"),
        QStringLiteral("Your version is up-to-date !"),
        QStringLiteral("Unable to connect to the Internet, make sure you are connected!"),
        QStringLiteral("Reference file can not be found!"),
        QStringLiteral("File not found !"),
        QString(), // line 14 is unused
        QStringLiteral("Location of you application has been changed! It is highly recommended to "
                       "check the settings, database path and automatic start parameters!"),
        QStringLiteral("Unfinished entry has been found. Would you like to use it for the current "
                       "calculation as starting time? In case of NO, this entry will be deleted!"),
        QStringLiteral("SUMMARY REPORT"),
        QStringLiteral("HEADER"),
        QStringLiteral("Start Date : "),
        QStringLiteral("End Date : "),
        QStringLiteral("Username : "),
        QStringLiteral("DAILY RECORD INFORMATION"),
        QStringLiteral("Note : recorded start and end time during the selected period (full "
                       "day)-(daily worktime reached)"),
        QStringLiteral("EXPECTED WORKDAY AND TIME"),
        QStringLiteral("Note : expected working day, working time and holiday information for "
                       "the selected period defined by the user"),
        QStringLiteral("Working days - without paid holidays (day) : "),
        QStringLiteral("Working hours - without paid holidays  (hour) : "),
        QStringLiteral("Paid holiday (day) : "),
        QStringLiteral("Paid holiday (hour) : "),
        QStringLiteral("Total expected working hours (hour) : "),
        QStringLiteral("Daily worktime limit defined by the user (hh:mm:ss) : "),
        QStringLiteral("SUM OF THE RECORDED HOURS"),
        QStringLiteral("Note : sum of the recorded hours expressed in decimal number"),
        QStringLiteral("SUM (hour) : "),
        QStringLiteral("SUM of paid holiday (hour) : "),
        QStringLiteral("BALANCE"),
        QStringLiteral("Note : difference between the expected and recorded hours"),
        QStringLiteral("Balance (hour) : "),
        QStringLiteral("No expected workhour defined !"),
        QStringLiteral("RELIABILITY"),
        QStringLiteral("Note : reliability shows the rate of the unmodified and automatically "
                       "recorded entries. If reliability is 100%, than it means that all records "
                       "was entered automatically without any modification by the user."),
        QStringLiteral("Reliability (%) : "),
        QStringLiteral("Reliability (%) : no data available"),
        QStringLiteral("DETAILS"),
        QStringLiteral("Total records checked (pcs) : "),
        QStringLiteral("Total records matched (pcs) : "),
        QStringLiteral("Modified or non-automatic records (pcs) : "),
        QStringLiteral("Calculated only from WORK marked entries !"),
        QStringLiteral("Calculated only from NOT WORK marked entries !"),
        QStringLiteral("Calculated from both, WORK and NOT WORK marked entries !"),
        QStringLiteral("Comment by the user : "),
        QStringLiteral("Report was made by Tallyhour on "),
        QStringLiteral("End of the Report"),
        QStringLiteral("Total records meet the selection period (pcs) : "),
    };
    return lines;
}
