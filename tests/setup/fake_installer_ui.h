#pragma once

#include "platform/system_restart.h"
#include "setup/engine/installer_ui.h"

#include <QList>

// Records what the engine shows and answers as scripted.
class FakeInstallerUi final : public InstallerUi {
public:
    NoticeAnswer showNotice(const NoticeContent& notice) override {
        notices.append(notice);
        return noticeAnswer;
    }
    bool ask(const Question& question) override {
        questions.append(question);
        return answerYes;
    }
    void showHelp(const QString& title, const QStringList& lines) override {
        helpTitle = title;
        helpLines = lines;
    }
    void openDocument(const QString& path) override { openedDocuments.append(path); }

    NoticeAnswer noticeAnswer;
    bool answerYes = false;
    QList<NoticeContent> notices;
    QList<Question> questions;
    QString helpTitle;
    QStringList helpLines;
    QStringList openedDocuments;
};

class FakeRestart final : public SystemRestart {
public:
    void restartComputer() override {
        ++requests;
        if (fails)
            throw RestartError("reboot refused");
    }
    int requests = 0;
    bool fails = false;
};
