/*
 * Compiles the cipher values that the build supplies into one shared CipherSettings. A missing
 * value stops compilation with #error. The static_asserts check lengths and ranges at compile
 * time, so a bad cache entry fails the build rather than the builder or the installer.
 */
#include "setup/engine/cipher_settings.h"

#ifndef SETUP_CIPHER_MARKER
#error "SETUP_CIPHER_MARKER must come from the build (CMake cache)"
#endif
#ifndef SETUP_CIPHER_PASSWORD
#error "SETUP_CIPHER_PASSWORD must come from the build (CMake cache)"
#endif
#ifndef SETUP_CIPHER_K
#error "SETUP_CIPHER_K must come from the build (CMake cache)"
#endif
#ifndef SETUP_CIPHER_M
#error "SETUP_CIPHER_M must come from the build (CMake cache)"
#endif

// sizeof on a string literal counts the closing NUL, hence the minus one.
static_assert(sizeof(SETUP_CIPHER_MARKER) - 1 == 30, "the marker line has 30 characters");
static_assert(sizeof(SETUP_CIPHER_PASSWORD) - 1 == 14, "the password has 14 letters");
// The cipher rounds 255^(1 + k * r) into 32 bits: that needs 1 + k below 4, and above 0.
static_assert(SETUP_CIPHER_K > -1.0 && SETUP_CIPHER_K < 3.0, "k must lie between -1 and 3");
static_assert(SETUP_CIPHER_M > 255.0 && SETUP_CIPHER_M <= 255.5,
              "m must round every keystream draw to a byte");

const CipherSettings& builtInCipherSettings() {
    // A function-local static is built once, on the first call, and every caller gets the same
    // object.
    static const CipherSettings settings{QByteArrayLiteral(SETUP_CIPHER_MARKER),
                                         QByteArrayLiteral(SETUP_CIPHER_PASSWORD), SETUP_CIPHER_K,
                                         SETUP_CIPHER_M};
    return settings;
}
