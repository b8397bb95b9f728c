/*
 * Draws the pictures in code with QPainter. statusPixmap gives a 33-pixel square for each
 * StatusImage. Kinds without a letter (Active, Inactive, Stopped) get a clock face in their
 * colour; the rest get a rounded square with a white bold letter. programIcon puts a green clock
 * at five sizes into one QIcon, so each use can take the nearest size.
 */
#include "tallyhour/windows/status_images.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor colourOf(StatusImage kind) {
    switch (kind) {
    case StatusImage::Active:
        return QColor(0, 160, 0);
    case StatusImage::Inactive:
        return QColor(230, 160, 0);
    case StatusImage::Stopped:
        return QColor(200, 0, 0);
    case StatusImage::Limit:
        return QColor(0, 0, 160);
    case StatusImage::Alarm:
        return QColor(160, 0, 160);
    case StatusImage::Update:
        return QColor(0, 130, 170);
    case StatusImage::Tracking:
        return QColor(90, 90, 90);
    case StatusImage::LastRecord:
        return QColor(130, 90, 0);
    case StatusImage::Backup:
        return QColor(0, 110, 80);
    }
    // Reached only for a value outside the enumerators, since every one has a case.
    return Qt::black;
}

// An empty letter is how statusPixmap picks the clock drawing instead of the lettered square.
QString letterOf(StatusImage kind) {
    switch (kind) {
    case StatusImage::Limit:
        return QStringLiteral("L");
    case StatusImage::Alarm:
        return QStringLiteral("R");
    case StatusImage::Update:
        return QStringLiteral("U");
    case StatusImage::Tracking:
        return QStringLiteral("A");
    case StatusImage::LastRecord:
        return QStringLiteral("S");
    case StatusImage::Backup:
        return QStringLiteral("B");
    default:
        return {};
    }
}

// The pen widths scale with the rectangle, so one routine serves 16 to 128 pixels. At 29 wide the
// outline is about 1.8 and the hands about 2.4. The ellipse is inset by 1 so the outline stays
// inside. One hand runs from the centre up to 22% below the top, the other right to 72% of the
// width.
void drawClock(QPainter& p, const QRectF& r, const QColor& face) {
    p.setPen(QPen(Qt::black, r.width() / 16));
    p.setBrush(face);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const QPointF c = r.center();
    p.setPen(QPen(Qt::white, r.width() / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x(), r.top() + r.height() * 0.22));
    p.drawLine(c, QPointF(r.left() + r.width() * 0.72, c.y()));
}

} // namespace

QPixmap statusPixmap(StatusImage kind) {
    QPixmap pixmap(33, 33);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A 2-pixel margin on each side of the 33-pixel square (2 + 29 + 2).
    const QRectF r(2, 2, 29, 29);
    const QString letter = letterOf(kind);
    if (letter.isEmpty()) {
        drawClock(p, r, colourOf(kind));
        return pixmap;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(kind));
    p.drawRoundedRect(r, 6, 6);
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, letter);
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Unlike the status pictures, the icon's clock fills the whole pixmap with no margin.
        drawClock(p, QRectF(0, 0, size, size), QColor(0, 128, 0));
        icon.addPixmap(pixmap);
    }
    return icon;
}
