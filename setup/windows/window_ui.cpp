#include "setup/windows/window_ui.h"

#include "setup/windows/notice_window.h"
#include "setup/windows/question_window.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <algorithm>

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
    // One switch per line: the box would otherwise wrap them at its default width.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(widest + label->fontMetrics().averageCharWidth());
    }
    box.exec();
}

void WindowUi::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
