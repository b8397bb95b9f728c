/*
 * Lists a window's translatable texts by walking its QObject tree once. Walk starts with the
 * window's title and tooltip, then visits each child and adds, for each kind of widget or action,
 * entries holding a key, a description and read and write closures; widgetTexts decides whether a
 * widget's children are walked further. visited_ keeps an object reachable two ways, such as a
 * tool button's menu, from being added twice.
 */
#include "ui/window_texts.h"

#include "ui/language_file.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <unordered_set>

namespace {

// Qt names the inner parts of its composite widgets "qt_..." or "_q_..."; they are not ours.
bool innerPart(const QObject* object) {
    // An empty name matches neither prefix, so unnamed children are walked; a matching child is
    // skipped together with everything under it.
    const QString& name = object->objectName();
    return name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("_q_"));
}

QString describe(const QObject* object) {
    // Gives, for example, QPushButton "ok" in QDialog "settings"; an unnamed parent still prints
    // its quotes, as in QWidget "".
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) {
        text += QStringLiteral(" \"%1\"").arg(object->objectName());
    }
    if (const QObject* parent = object->parent()) {
        text +=
            QStringLiteral(" in %1 \"%2\"")
                .arg(QString::fromLatin1(parent->metaObject()->className()), parent->objectName());
    }
    return text;
}

class Walk {
public:
    std::vector<WindowText> texts;

    template <class T, class Get, class Set>
    void add(T* object, const QString& key, Get get, Set set) {
        // The closures hold a guarded pointer, not the raw one, so each call first checks that the
        // object still exists and otherwise reads an empty string.
        QPointer<T> guard(object);
        texts.push_back(WindowText{key, describe(object),
                                   [guard, get] { return guard ? get(guard.data()) : QString(); },
                                   [guard, set](const QString& value) {
                                       if (guard) {
                                           set(guard.data(), value);
                                       }
                                   }});
    }

    // The key of a property of a named object; empty for an unnamed one.
    static QString key(const QObject* object, const char* property) {
        if (object->objectName().isEmpty()) {
            return QString();
        }
        return object->objectName() + u'.' + QLatin1String(property);
    }

    void window(QWidget* window) {
        // The walked window's own keys carry no object name, so they are Caption and Hint whether
        // or not it is named; an inner window met among the children gets <name>.Caption instead.
        add(
            window, QStringLiteral("Caption"), [](QWidget* w) { return w->windowTitle(); },
            [](QWidget* w, const QString& v) { w->setWindowTitle(v); });
        add(
            window, QStringLiteral("Hint"), [](QWidget* w) { return w->toolTip(); },
            [](QWidget* w, const QString& v) { w->setToolTip(v); });
        children(window);
    }

private:
    void children(QObject* parent) {
        const auto* menu = qobject_cast<QMenu*>(parent);
        for (QObject* child : parent->children()) {
            // A menu's own action carries the menu's title, which the menu's key translates.
            if (!innerPart(child) && !(menu && child == menu->menuAction())) {
                object(child);
            }
        }
    }

    void object(QObject* object) {
        // A tool button's menu may be a child of the window as well.
        if (!visited_.insert(object).second) {
            return;
        }
        // An action is not a widget, so after its texts it falls into the branch below and its own
        // children are walked too.
        if (auto* action = qobject_cast<QAction*>(object)) {
            actionTexts(action);
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr) {
            children(object);
            return;
        }
        // Every widget gets a Hint entry, even kinds whose other texts and children are not
        // walked.
        add(
            widget, key(widget, "Hint"), [](QWidget* w) { return w->toolTip(); },
            [](QWidget* w, const QString& v) { w->setToolTip(v); });
        if (widgetTexts(widget)) {
            children(widget);
        }
    }

    void actionTexts(QAction* action) {
        add(
            action, key(action, "Caption"), [](QAction* a) { return a->text(); },
            [](QAction* a, const QString& v) { a->setText(v); });
        // An action's tooltip follows its text unless one was set.
        QString shown = action->text();
        // "&Open..." reduces to "Open": a tooltip equal to that counts as following the text and
        // gets no Hint entry, while "Open a file" does.
        shown.remove(QLatin1String("..."));
        shown.remove(u'&');
        if (action->toolTip() != shown.trimmed()) {
            add(
                action, key(action, "Hint"), [](QAction* a) { return a->toolTip(); },
                [](QAction* a, const QString& v) { a->setToolTip(v); });
        }
    }

    // Adds the texts that the widget's kind has; true when its children are ours to walk.
    bool widgetTexts(QWidget* widget) {
        // Labels and buttons return false, so any objects parented to them are left out of the
        // walk.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(
                label, key(label, "Caption"), [](QLabel* l) { return l->text(); },
                [](QLabel* l, const QString& v) { l->setText(v); });
            return false;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(
                button, key(button, "Caption"), [](QAbstractButton* b) { return b->text(); },
                [](QAbstractButton* b, const QString& v) { b->setText(v); });
            // The menu is reached through the button whatever its parent is; if the walk meets it
            // again as a child elsewhere, visited_ skips it.
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu()) {
                object(tool->menu());
            }
            return false;
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(
                group, key(group, "Caption"), [](QGroupBox* g) { return g->title(); },
                [](QGroupBox* g, const QString& v) { g->setTitle(v); });
            // Items are registered before the group returns true and its children are walked, so
            // the unnamed buttons are already in visited_ and keep their Items(i) keys.
            groupItems(group);
            return true;
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add(
                menu, key(menu, "Caption"), [](QMenu* m) { return m->title(); },
                [](QMenu* m, const QString& v) { m->setTitle(v); });
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            add(
                edit, key(edit, "TextHint"), [](QLineEdit* e) { return e->placeholderText(); },
                [](QLineEdit* e, const QString& v) { e->setPlaceholderText(v); });
            return false;
        }
        if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
            add(
                edit, key(edit, "TextHint"), [](QTextEdit* e) { return e->placeholderText(); },
                [](QTextEdit* e, const QString& v) { e->setPlaceholderText(v); });
            return false;
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
            add(
                edit, key(edit, "TextHint"), [](QPlainTextEdit* e) { return e->placeholderText(); },
                [](QPlainTextEdit* e, const QString& v) { e->setPlaceholderText(v); });
            return false;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            comboItems(combo);
            return false;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            // False leaves the tab widget's own children out; tabPages walks each page's contents
            // instead.
            tabPages(tabs);
            return false;
        }
        // Table and tree views are scroll areas, so they are tested before the final check; they
        // give only their column headers.
        if (auto* view = qobject_cast<QTableView*>(widget)) {
            columnHeaders(view);
            return false;
        }
        if (auto* view = qobject_cast<QTreeView*>(widget)) {
            columnHeaders(view);
            return false;
        }
        // Also ahead of the final check; the content widget is walked directly, since Qt places it
        // inside the viewport, an inner part that children() would skip.
        if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
            if (scroll->widget() != nullptr) {
                object(scroll->widget());
            }
            return false;
        }
        // A widget that is a window of its own, such as a dialog parented to this one, gets its
        // title under <name>.Caption and its children walked.
        if (widget->isWindow()) {
            add(
                widget, key(widget, "Caption"), [](QWidget* w) { return w->windowTitle(); },
                [](QWidget* w, const QString& v) { w->setWindowTitle(v); });
            return true;
        }
        // Composite controls keep their inner parts to themselves.
        return !(qobject_cast<QAbstractScrollArea*>(widget) ||
                 qobject_cast<QAbstractSpinBox*>(widget) ||
                 qobject_cast<QCalendarWidget*>(widget) || qobject_cast<QTabBar*>(widget) ||
                 qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QProgressBar*>(widget));
    }

    // Objects already reached through object() or registered as group items; an object inserted
    // here is never added again.
    std::unordered_set<const QObject*> visited_;

    // Unnamed buttons of a group box are its items, by their order among its children.
    void groupItems(QGroupBox* group) {
        // Counts only unnamed buttons: with a named button a and unnamed b and c in that order, b
        // is Items(0) and c Items(1).
        int index = 0;
        for (QObject* child : group->children()) {
            auto* button = qobject_cast<QAbstractButton*>(child);
            if (button == nullptr || !button->objectName().isEmpty()) {
                continue;
            }
            const QString itemKey =
                group->objectName().isEmpty()
                    ? QString()
                    : QStringLiteral("%1.Items(%2)").arg(group->objectName()).arg(index++);
            add(
                button, itemKey, [](QAbstractButton* b) { return b->text(); },
                [](QAbstractButton* b, const QString& v) { b->setText(v); });
            // Its text is the item's; the walk through the group's children must not add it
            // again without a key.
            visited_.insert(button);
        }
    }

    void comboItems(QComboBox* combo) {
        add(
            combo, key(combo, "Items"),
            [](QComboBox* c) {
                QStringList items;
                for (int i = 0; i < c->count(); ++i) {
                    items.append(c->itemText(i));
                }
                // An empty combo reads as an empty string, which isTranslatable rejects, so it is
                // not kept.
                return items.isEmpty() ? QString() : formatStringList(items);
            },
            [](QComboBox* c, const QString& v) {
                // A list that does not match the items one for one would shift their meaning.
                const auto items = parseStringList(v);
                // A list that fails to parse is dropped as well: with three items, ('A','B')
                // changes nothing.
                if (items && items->size() == c->count()) {
                    for (int i = 0; i < c->count(); ++i) {
                        c->setItemText(i, items->at(i));
                    }
                }
            });
    }

    void tabPages(QTabWidget* tabs) {
        QPointer<QTabWidget> owner(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            add(
                page, key(page, "Caption"),
                [owner](QWidget* p) {
                    // The index is looked up on every call, so a page that moved keeps its text; a
                    // removed page gives index -1, for which tabText returns an empty string and
                    // the setter writes nothing.
                    return owner ? owner->tabText(owner->indexOf(p)) : QString();
                },
                [owner](QWidget* p, const QString& v) {
                    if (owner && owner->indexOf(p) >= 0) {
                        owner->setTabText(owner->indexOf(p), v);
                    }
                });
            add(
                page, key(page, "Hint"), [](QWidget* p) { return p->toolTip(); },
                [](QWidget* p, const QString& v) { p->setToolTip(v); });
            children(page);
        }
    }

    void columnHeaders(QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        const int columns = model ? model->columnCount() : 0;
        for (int column = 0; column < columns; ++column) {
            const QString columnKey =
                view->objectName().isEmpty()
                    ? QString()
                    : QStringLiteral("%1.Columns(%2).Header").arg(view->objectName()).arg(column);
            // The entry guards the view, and each call fetches model() afresh, so a model set
            // later is the one read and written.
            add(
                view, columnKey,
                [column](QAbstractItemView* v) {
                    return v->model() ? v->model()->headerData(column, Qt::Horizontal).toString()
                                      : QString();
                },
                [column](QAbstractItemView* v, const QString& text) {
                    // A column beyond the current model's count is not written, which covers a
                    // model that shrank after the walk.
                    if (v->model() && column < v->model()->columnCount()) {
                        v->model()->setHeaderData(column, Qt::Horizontal, text);
                    }
                });
        }
    }
};

} // namespace

std::vector<WindowText> windowTexts(QWidget* window) {
    Walk walk;
    walk.window(window);
    return std::move(walk.texts);
}

bool isTranslatable(const QString& text) {
    // One letter suffices, of any script: "10:45" and "+" are not translatable, "OK" and "5 min"
    // are.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}
