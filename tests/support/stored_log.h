#pragma once

#include "tallyhour/recorder/scrambler.h"
#include "tests/support/program_run.h"

#include <QStringList>

namespace support {

// The records of a run's "default.tly", one line of text each, read without the program's grid
// reader: the file is scrambled UTF-16LE text with a byte-order mark and a CR LF after every
// record. Empty when the file holds no record, is missing or is not of that form.
inline QStringList storedLogLines(const ProgramRun& run) {
    QByteArray bytes = run.readFile(QStringLiteral("default.tly"));
    scramble(bytes);
    if (!bytes.startsWith("\xFF\xFE")) {
        return {};
    }
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (text.isEmpty() || !text.endsWith(QStringLiteral("\r\n"))) {
        return {};
    }
    return text.chopped(2).split(QStringLiteral("\r\n"));
}

} // namespace support
