/*
 * Creates a wrapped plain-text QLabel with the given object name, hidden while its text is empty.
 */
#include "setup/windows/text_label.h"

#include <QLabel>

QLabel* textLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setVisible(!text.isEmpty());
    return label;
}
