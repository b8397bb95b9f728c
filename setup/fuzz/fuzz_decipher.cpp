// Any bytes as an embedded enciphered description: splitting, Base64 and the line cipher must
// give lines or DescriptionUnreadable, and enciphering what was deciphered must give it back.
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_text.h"
#include "setup/engine/line_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CipherSettings& settings = builtInCipherSettings();
    try {
        QList<QByteArray> lines = splitEmbeddedLines(settings.marker + "\r\n" + bytes);
        const QList<QByteArray> plain = decipherDescription(lines, settings);
        decodeDescriptionLines(plain);
    } catch (const DescriptionUnreadable&) {
    }
    // The cipher undoes itself on any line.
    if (applyLineCipher(applyLineCipher(bytes, settings), settings) != bytes)
        __builtin_trap();
    return 0;
}
