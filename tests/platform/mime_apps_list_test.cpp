// The list of default applications: only the lines about one type or entry change.
#include "platform/mime_apps_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// set chooses between setDefaultApplication and forgetApplication. changed is the result expected
// from forgetApplication and is ignored when set is true.
struct ListCase {
    const char* name;
    QByteArray before; // "<missing>": no file
    bool set;          // set tool-tly.desktop for application/x-tly, else forget it
    QByteArray after;  // "<missing>": no file
    bool changed = true;
};

class MimeAppsList : public testing::TestWithParam<ListCase> {};

// Turns an absent file into the same marker the cases use, so absence is compared like any other
// content.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_P(MimeAppsList, ChangesOnlyItsOwnLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("config/mimeapps.list"));
    // The config folder is made only when the file is to exist, so in SetMakesTheFile
    // setDefaultApplication must create the folder itself.
    if (GetParam().before != "<missing>") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("config")));
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().before);
    }
    const QString type = QStringLiteral("application/x-tly");
    const QString id = QStringLiteral("tool-tly.desktop");
    if (GetParam().set)
        setDefaultApplication(list, type, id);
    else
        EXPECT_EQ(forgetApplication(list, id), GetParam().changed);
    // Whole-file comparison, so any reordering or extra blank line elsewhere fails the case.
    EXPECT_EQ(read(list).toStdString(), GetParam().after.toStdString());
}

// A new line goes at the end of its group, before the blank line that leads into the next group. A
// missing group is appended at the end of the file. Forgetting removes only the entry from a
// line's list and keeps the others, drops a group left empty and deletes a file left empty.
// Matching is by whole entry, so "tool-tly.desktop.bak" stays and forget returns false.
INSTANTIATE_TEST_SUITE_P(
    Lists, MimeAppsList,
    testing::Values(
        ListCase{"SetMakesTheFile", "<missing>", true,
                 "[Default Applications]\napplication/x-tly=tool-tly.desktop;\n"},
        ListCase{"SetAddsToItsGroupBeforeTheNext",
                 "[Default Applications]\ntext/plain=ed.desktop;\n\n[Added Associations]\n"
                 "text/plain=ed.desktop;\n",
                 true,
                 "[Default Applications]\ntext/plain=ed.desktop;\n"
                 "application/x-tly=tool-tly.desktop;\n\n[Added Associations]\n"
                 "text/plain=ed.desktop;\n"},
        ListCase{"SetReplacesTheType", "[Default Applications]\napplication/x-tly=other.desktop;\n",
                 true, "[Default Applications]\napplication/x-tly=tool-tly.desktop;\n"},
        ListCase{"SetAddsTheGroup", "[Added Associations]\ntext/plain=ed.desktop;\n", true,
                 "[Added Associations]\ntext/plain=ed.desktop;\n[Default Applications]\n"
                 "application/x-tly=tool-tly.desktop;\n"},
        ListCase{"ForgetKeepsTheOthersOfALine",
                 "[Added Associations]\napplication/x-tly=a.desktop;tool-tly.desktop;b.desktop;\n",
                 false, "[Added Associations]\napplication/x-tly=a.desktop;b.desktop;\n"},
        ListCase{"ForgetDropsTheEmptiedGroup",
                 "[Default Applications]\napplication/x-tly=tool-tly.desktop;\n\n"
                 "[Added Associations]\ntext/plain=ed.desktop;\n",
                 false, "[Added Associations]\ntext/plain=ed.desktop;\n"},
        ListCase{"ForgetDeletesTheEmptiedFile",
                 "[Default Applications]\napplication/x-tly=tool-tly.desktop;\n", false,
                 "<missing>"},
        ListCase{"ForgetLeavesAnotherEntryAlone",
                 "[Default Applications]\ntext/plain=tool-tly.desktop.bak;\n", false,
                 "[Default Applications]\ntext/plain=tool-tly.desktop.bak;\n", false},
        ListCase{"ForgetWithoutFile", "<missing>", false, "<missing>", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
