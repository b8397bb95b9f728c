#pragma once

#include "tests/support/sandbox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace exporttest {

// The rows python3's csv module reads from UTF-8 CSV bytes; empty when it fails.
inline QList<QStringList> csvRows(const QByteArray& csv) {
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, io, json, sys\n"
                        "text = sys.stdin.buffer.read().decode('utf-8-sig')\n"
                        "print(json.dumps(list(csv.reader(io.StringIO(text, newline='')))))")});
    python.write(csv);
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList values;
        for (const QJsonValue& value : row.toArray()) {
            values.append(value.toString());
        }
        rows.append(values);
    }
    return rows;
}

// The rows of the file as the office suite reads it with the import filter and writes it back
// as UTF-8 CSV; empty when the conversion fails. Each call has its own profile folder, so that
// tests running side by side do not share one.
inline QList<QStringList> officeRows(const QByteArray& file, const QString& extension,
                                     const QString& importFilter) {
    QTemporaryDir folder(support::sandbox() + QStringLiteral("/tmp/office-XXXXXX"));
    const QString input = folder.path() + QStringLiteral("/input.") + extension;
    QFile out(input);
    if (!folder.isValid() || !out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        return {};
    }
    out.close();
    QProcess office;
    // The suite reads some formats in the system's character set, which is UTF-8 on the
    // systems the program runs on, not the tests' C locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    office.setProcessEnvironment(environment);
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + folder.path() +
                      QStringLiteral("/profile"),
                  QStringLiteral("--headless"), QStringLiteral("--infilter=") + importFilter,
                  QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                  QStringLiteral("--outdir"), folder.path() + QStringLiteral("/out"), input});
    if (!office.waitForFinished(180000) || office.exitCode() != 0) {
        return {};
    }
    QFile converted(folder.path() + QStringLiteral("/out/input.csv"));
    if (!converted.open(QIODevice::ReadOnly)) {
        return {};
    }
    return csvRows(converted.readAll());
}

} // namespace exporttest
