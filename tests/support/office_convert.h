#pragma once

#include "tests/support/sandbox.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace support {

// Reading exported office files back as an office suite sees them. A helper that fails adds a
// test failure with the tool's output and returns an empty result.

// What a python3 script writes to standard output for the input on standard input.
inline QByteArray pythonOutput(const QString& script, const QByteArray& input,
                               const QStringList& arguments = {}) {
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// The rows of UTF-8 CSV text (a byte order mark is skipped), read by python3's csv module.
inline QList<QStringList> csvRows(const QByteArray& csv) {
    const QByteArray json = pythonOutput(
        QStringLiteral("import csv, io, json, sys\n"
                       "text = sys.stdin.buffer.read().decode('utf-8-sig')\n"
                       "print(json.dumps(list(csv.reader(io.StringIO(text, newline='')))))"),
        csv);
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
        QStringList values;
        for (const QJsonValue& value : row.toArray())
            values.append(value.toString());
        rows.append(values);
    }
    return rows;
}

// One file of a zip archive, such as the sheet of an xlsx file.
inline QByteArray zipMember(const QByteArray& archive, const QString& path) {
    return pythonOutput(
        QStringLiteral("import io, sys, zipfile\n"
                       "archive = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))\n"
                       "sys.stdout.buffer.write(archive.read(sys.argv[1]))"),
        archive, {path});
}

// The bytes of the file as LibreOffice converts it: `soffice --headless --convert-to <format>`,
// where the format is the target extension and optionally a filter with its options
// ("csv:Text - txt - csv (StarCalc):44,34,76"; "txt:Text (encoded):UTF8", which writes UTF-8
// whatever the locale). The extension names the input's type. LibreOffice gets a profile inside
// the test's own sandbox, so that tests running side by side do not share one; its first start
// there takes several seconds.
inline QByteArray officeConverted(const QByteArray& file, const QString& extension,
                                  const QString& format) {
    QTemporaryDir folder(sandbox() + QStringLiteral("/tmp/office-XXXXXX"));
    const QString input = folder.filePath(QStringLiteral("input.") + extension);
    QFile in(input);
    if (!folder.isValid() || !in.open(QIODevice::WriteOnly) || in.write(file) != file.size()) {
        ADD_FAILURE() << "cannot write " << input.toStdString();
        return {};
    }
    in.close();
    const QString outFolder = folder.filePath(QStringLiteral("out"));
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + sandbox() +
                      QStringLiteral("/lo-profile"),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                  QStringLiteral("--outdir"), outFolder, input});
    // Below the test's own time limit, so that a hanging conversion still reports its output.
    const bool finished = office.waitForFinished(90000);
    const QByteArray output = office.readAll();
    const QString converted = outFolder + QStringLiteral("/input.") + format.section(':', 0, 0);
    QFile result(converted);
    if (!finished || office.exitCode() != 0 || !result.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "soffice did not convert " << input.toStdString() << " to "
                      << format.toStdString() << (finished ? "" : " in time") << ":\n"
                      << output.toStdString();
        if (!finished)
            office.kill();
        office.waitForFinished(5000);
        return {};
    }
    return result.readAll();
}

} // namespace support
