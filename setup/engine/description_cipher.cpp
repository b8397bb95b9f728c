/*
 * Recognises, deciphers and enciphers the line-based setup description. Deciphering decodes each
 * line after the marker from Base64 and runs it through applyLineCipher. Enciphering runs the same
 * cipher and then Base64-encodes the result. While it builds the output, it checks the line-count,
 * line-length and total-size limits of description_text.h.
 */
#include "setup/engine/description_cipher.h"

#include "setup/engine/description_text.h"
#include "setup/engine/line_cipher.h"

bool isEnciphered(const QList<QByteArray>& lines, const CipherSettings& settings) {
    return !lines.isEmpty() && lines.first() == settings.marker;
}

QList<QByteArray> decipherDescription(QList<QByteArray> lines, const CipherSettings& settings) {
    // Index 0 is the marker, so work starts at 1; messages count lines from 1, hence i + 1.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto decoded = QByteArray::fromBase64Encoding(
            lines.at(i).trimmed(),
            QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw DescriptionUnreadable("line " + std::to_string(i + 1) +
                                        " of the enciphered description is not Base64");
        lines[i] = applyLineCipher(*decoded, settings);
    }
    // Clearing the marker instead of removing it keeps every later line at its own index.
    if (!lines.isEmpty())
        lines.first().clear();
    return lines;
}

QList<QByteArray> encipherDescription(const QList<QByteArray>& plainLines,
                                      const CipherSettings& settings) {
    // The marker counts as one of the kMaxDescriptionLines lines, so the plain lines may number
    // one fewer.
    if (plainLines.size() + 1 > kMaxDescriptionLines)
        throw DescriptionUnreadable("a description has at most " +
                                    std::to_string(kMaxDescriptionLines - 1) +
                                    " lines besides the marker");
    QList<QByteArray> lines{settings.marker};
    // The running total counts each line with its CR LF, starting with the marker's; for example,
    // a 5-byte marker starts the total at 7.
    qsizetype total = settings.marker.size() + 2;
    for (const QByteArray& line : plainLines) {
        lines.append(applyLineCipher(line, settings).toBase64());
        if (lines.last().size() > kMaxDescriptionLineBytes)
            throw DescriptionUnreadable("line " + std::to_string(lines.size() - 1) +
                                        " is too long to encipher");
        total += lines.last().size() + 2; // with its CR LF
        if (total > kMaxDescriptionBytes)
            throw DescriptionUnreadable("the enciphered description would be longer than " +
                                        std::to_string(kMaxDescriptionBytes) + " bytes");
    }
    return lines;
}
