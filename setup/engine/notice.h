#pragma once

#include <QRect>
#include <QString>
#include <functional>

// The notice window: every message with an OK button. Its content, its layout and what closing
// it does are decided here; the window only shows them.

// The check boxes that the raising code offers with its message.
struct NoticeBoxes {
    // "Don't remove Installation LOG file": the install failed while its log lies in the
    // program folder.
    bool keepLog = false;
    // "Do not restart now - I will restart later": a patch needs a restart.
    bool noRestart = false;
};

struct NoticeContent {
    QString title;
    QString text;
    QString silentText; // the one line for the silent error file
    QString okText;
    QString keepLogText;
    QString noRestartText;
    NoticeBoxes boxes;
};

// The state of the check boxes when the window closed.
struct NoticeAnswer {
    bool keepLogChecked = false;
    bool noRestartChecked = false;
};

// Design sizes in twips (15 twips per pixel). The label is widened for texts longer than 40
// characters, the OK button sits 200 twips below the label, centred, and the window ends 600
// twips below the button; a shown check box lies in that margin, and the window grows when two
// do not fit.
struct NoticeLayout {
    QRect picture;
    QRect label;
    QRect button;
    QRect keepLogBox;   // empty when not shown
    QRect noRestartBox; // empty when not shown
    int windowWidth = 0;
    int windowHeight = 0; // client area, in pixels like every rectangle here
};

constexpr int kTwipsPerPixel = 15;
int twipsToPixels(int twips);

// labelHeightForWidth gives the height in pixels that the text needs at a given width in pixels.
NoticeLayout noticeLayout(const QString& text, NoticeBoxes boxes,
                          const std::function<int(int)>& labelHeightForWidth);
