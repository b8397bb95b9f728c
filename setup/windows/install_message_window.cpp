/*
 * Builds a button-less dialog that shows a progress title and message in bold, centred text.
 */
#include "setup/windows/install_message_window.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

InstallMessageWindow::InstallMessageWindow(const InstallProgress& progress, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("InstallMSG"));
    setWindowTitle(progress.title);
    // With CustomizeWindowHint and only the title hint, the title bar has no close or other
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* label = new QLabel(progress.message, this);
    label->setObjectName(QStringLiteral("lblInstallMsg"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(label);
    // SetFixedSize fits the window to the label, at least 380 pixels wide, and stops resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
