#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One text of a window that a forms language file translates, with the key that addresses it in
// the window's section. Keys name the object by its objectName, which must be unique within the
// window, and the property by a dotted path:
//   Caption                  the window's title
//   Hint                     the window's tooltip
//   <name>.Caption           text of a label, button, check box, radio button or action; title
//                            of a group box, menu or inner window; text of a tab page's tab
//   <name>.Hint              tooltip of a control or action
//   <name>.TextHint          placeholder of an edit field
//   <name>.Items             items of a drop-down list, as a string list ('One','Two')
//   <name>.Items(i)          text of the i-th unnamed button of the group box <name>, from 0
//   <name>.Columns(i).Header header of column i of the table or tree <name>, from 0
// A text on an object without a name has an empty key: nothing can translate it.
struct WindowText {
    QString key;
    QString owner; // the object, for messages: class, name and the name of its parent
    std::function<QString()> read;
    std::function<void(const QString&)> write;
};

// Every text of the window and its controls that a language file can translate, in the order of
// the widget tree. Texts that the walk reaches are those of the window, of named objects in it
// and of unnamed ones it can describe; the inner parts of composite controls (a spin box's edit
// field, a calendar's buttons) are theirs and not walked. Reading or writing a text whose object
// is gone does nothing.
std::vector<WindowText> windowTexts(QWidget* window);

// A text that needs translating holds a letter; numbers, times and signs such as "+" are values.
bool isTranslatable(const QString& text);
