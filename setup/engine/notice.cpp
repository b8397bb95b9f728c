/*
 * Lays out the notice window in twips and converts every rectangle to pixels at 15 twips per
 * pixel. The label width follows the text length and the label height comes from the caller's
 * measure. The button and any check boxes stack below the label.
 */
#include "setup/engine/notice.h"

#include <cmath>

namespace {

constexpr int kMargin = 240;
constexpr int kPictureSize = 480;
constexpr int kLabelLeft = kMargin + kPictureSize + kMargin;
constexpr int kNarrowLabelWidth = 4200;
constexpr int kWideLabelWidth = 6612;
constexpr int kLongTextLength = 40;
constexpr int kButtonGap = 200;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kBottomMargin = 600;
constexpr int kBoxGap = 120;
constexpr int kBoxHeight = 255;

QRect pixels(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace

// Rounds to the nearest pixel: 1215 twips give 81, 100 give 7.
int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

NoticeLayout noticeLayout(const QString& text, NoticeBoxes boxes,
                          const std::function<int(int)>& labelHeightForWidth) {
    const int labelWidth = text.size() > kLongTextLength ? kWideLabelWidth : kNarrowLabelWidth;
    // The measured pixel height is turned back into twips, so it is always a multiple of 15.
    const int labelHeight = labelHeightForWidth(twipsToPixels(labelWidth)) * kTwipsPerPixel;
    const int windowWidth = kLabelLeft + labelWidth + kMargin;
    const int buttonTop = kMargin + labelHeight + kButtonGap;
    const int buttonBottom = buttonTop + kButtonHeight;

    NoticeLayout layout;
    layout.picture = pixels(kMargin, kMargin, kPictureSize, kPictureSize);
    layout.label = pixels(kLabelLeft, kMargin, labelWidth, labelHeight);
    layout.button =
        pixels((windowWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);

    int bottom = buttonBottom + kBottomMargin;
    int boxTop = buttonBottom + kBoxGap;
    const int boxWidth = windowWidth - 2 * kMargin;
    // Each shown box takes 255 twips plus a 120 gap: one box ends 495 below the button, within its
    // 600 margin, but a second ends 870 below it, growing the window by 270 twips.
    for (auto [shown, box] : {std::pair{boxes.keepLog, &layout.keepLogBox},
                              std::pair{boxes.noRestart, &layout.noRestartBox}}) {
        if (!shown)
            continue;
        *box = pixels(kMargin, boxTop, boxWidth, kBoxHeight);
        bottom = std::max(bottom, boxTop + kBoxHeight + kBoxGap);
        boxTop += kBoxHeight + kBoxGap;
    }
    layout.windowWidth = twipsToPixels(windowWidth);
    layout.windowHeight = twipsToPixels(bottom);
    return layout;
}
