#include "window_ui.h"

#include "notice_window.h"
#include "question_window.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

NoticeAnswer WindowUi::showNotice(const NoticeContent& notice) {
    NoticeWindow window(notice);
    window.exec();
    return window.answer();
}

bool WindowUi::ask(const Question& question) {
    QuestionWindow window(question);
    return window.exec() == QDialog::Accepted;
}

void WindowUi::showHelp(const QString& title, const QStringList& lines) {
    QMessageBox box(QMessageBox::Information, title, lines.join(QLatin1Char('\n')),
                    QMessageBox::Ok);
    box.exec();
}

void WindowUi::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
