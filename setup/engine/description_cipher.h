#pragma once

#include "setup/engine/cipher_settings.h"

#include <QByteArray>
#include <QList>

// An enciphered setup description starts with the marker line; every later line is the Base64
// text (standard alphabet) of one line run through the line cipher.

bool isEnciphered(const QList<QByteArray>& lines, const CipherSettings& settings);

// Deciphers lines 2 to the last; line 1 becomes empty. Throws DescriptionUnreadable, naming the
// line, when a line is not Base64.
QList<QByteArray> decipherDescription(QList<QByteArray> lines, const CipherSettings& settings);

// The marker line followed by every plain line enciphered. Throws DescriptionUnreadable when the
// result would exceed the limits of description_text.h.
QList<QByteArray> encipherDescription(const QList<QByteArray>& plainLines,
                                      const CipherSettings& settings);
