#pragma once

#include <QString>

class QLabel;
class QWidget;

// A named label that shows its text as plain text, wrapped, and is hidden while the text is
// empty: texts from a setup description are never read as markup.
QLabel* textLabel(const QString& text, const char* name, QWidget* parent);
