/*
 * Test base for the log database, built on a temporary program folder that holds a settings file
 * and a LogDatabase bound to those settings, that folder and scripted prompts. Static helpers
 * build a log table from a list of start times and turn it into plain or scrambled grid-text
 * bytes. Other helpers read the starts back and move raw bytes to and from files. The protected
 * listings let tests check which files a load or save left in the program folder.
 */
#pragma once

#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/scrambler.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "ui/grid/grid_text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A private program folder with its settings file and a log database on it.
class LogDatabaseFixture : public testing::Test {
protected:
    QTemporaryDir dir_;
    QString folder_ = dir_.filePath(QStringLiteral("program")) + u'/';
    // Members start in declaration order, so this creates the folder before settings_ and db_ are
    // built on it.
    bool made_ = QDir().mkpath(folder_);
    Settings settings_{folder_ + QStringLiteral("tallyhour.ini"),
                       RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))};
    support::ScriptedPrompts prompts_;
    LogDatabase db_{settings_, folder_, prompts_,
                    [](int k) { return QStringLiteral("message line %1").arg(k); }};
    Table table_{logRecordColumns()};

public:
    static Table logOf(const std::vector<QString>& starts) {
        Table table(logRecordColumns());
        for (const QString& start : starts) {
            const int r = table.addRow();
            table.setCell(FieldStart, r, start);
            table.setCell(FieldUsername, r, QStringLiteral("alice"));
            // The comment holds a comma, a CRLF and quotes, so every row exercises the quoting of
            // grid text.
            table.setCell(FieldComment, r, QStringLiteral("review, then\r\n\"fix\""));
            table.setChecked(FieldWork, r, true);
        }
        return table;
    }
    static QByteArray plainLog(const std::vector<QString>& starts) {
        return gridText(logOf(starts));
    }
    static QByteArray scrambledLog(const std::vector<QString>& starts) {
        QByteArray bytes = plainLog(starts);
        // scramble works in place on the bytes.
        scramble(bytes);
        return bytes;
    }
    static std::vector<std::string> startsOf(const Table& table) {
        std::vector<std::string> starts;
        for (int r = 0; r < table.rowCount(); ++r)
            starts.push_back(table.cell(FieldStart, r).toStdString());
        return starts;
    }

    // Lines to append to a grid text file: UTF-16LE without the mark.
    static QByteArray utf16Lines(const QString& text) {
        QByteArray bytes;
        // Each UTF-16 code unit goes out low byte first; for example, 'A' (0x0041) gives 41 00.
        for (QChar ch : text)
            bytes.append(static_cast<char>(ch.unicode() & 0xFF))
                .append(static_cast<char>(ch.unicode() >> 8));
        return bytes;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        support::writeFileBytes(path, bytes);
    }
    static QByteArray readFile(const QString& path) { return support::readFileBytes(path); }

protected:
    // Every entry of the program folder, hidden ones and dangling links included.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        // Sorted by name, so tests can compare the listing against a fixed list.
        for (const QString& name : QDir(folder_).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    // The same without the settings file, which a test may or may not have written.
    std::vector<std::string> entriesBesideSettings() const {
        std::vector<std::string> names = folderEntries();
        // std::erase removes every entry equal to that name and leaves the rest in order.
        std::erase(names, "tallyhour.ini");
        return names;
    }
};
