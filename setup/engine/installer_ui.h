#pragma once

#include "setup/engine/notice.h"
#include "setup/engine/question.h"

#include <QString>
#include <QStringList>

// The windows of setup as the engine sees them. The session calls this only in normal and passive
// runs that found a display; a silent run has no windows. Tests script it.
class InstallerUi {
public:
    virtual ~InstallerUi() = default;

    // Shows the notice modally and reports its check boxes when it closes.
    virtual NoticeAnswer showNotice(const NoticeContent& notice) = 0;
    // True for Yes; closing the window is No.
    virtual bool ask(const Question& question) = 0;
    virtual void showHelp(const QString& title, const QStringList& lines) = 0;
    // Opens a text file for reading (the install log at the end of a run).
    virtual void openDocument(const QString& path) = 0;
};
