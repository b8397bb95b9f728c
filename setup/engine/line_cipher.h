#pragma once

#include "setup/engine/cipher_settings.h"

#include <QByteArray>
#include <QByteArrayView>

// The line cipher of enciphered setup descriptions: a password-based stream cipher whose
// keystream depends only on the password, the constants and the line's length. Each byte is
// combined with the keystream by XOR in every pass, so the same call enciphers a plain line and
// deciphers an enciphered one.
QByteArray applyLineCipher(QByteArrayView line, const CipherSettings& settings);

// The integer nearest to x; halves go to the even neighbour.
double roundHalfEven(double x);
