/*
 * Lists the reminder table's columns and converts comment line breaks between the memo's LF form
 * and the stored CR LF form.
 */
#include "tallyhour/reminders/reminder.h"

std::vector<Column> reminderColumns() {
    return {{QStringLiteral("Date"), ColumnKind::Text},
            {QStringLiteral("Name"), ColumnKind::Text},
            {QStringLiteral("Enabled"), ColumnKind::CheckBox},
            {QStringLiteral("Comment"), ColumnKind::LongText}};
}

QString storedComment(QString memoText) {
    // Reducing CR LF to LF first keeps existing pairs from turning into CR CR LF.
    memoText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return memoText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QString memoText(QString storedComment) {
    return storedComment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
