/*
 * Checks scramble against one fixed output, and checks that applying it twice restores data of
 * many lengths, including sizes on and around 16 and 32.
 */
#include "tallyhour/recorder/scrambler.h"

#include <gtest/gtest.h>

namespace {

TEST(Scrambler, KnownAnswer) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(32, '\0');
    scramble(bytes, 0x1234);
    EXPECT_EQ(bytes.toHex(' ').toStdString(),
              "34 1b 72 b9 dc 6e b7 db ed f6 fb fd fe ff ff ff ff ff ff ff ff ff ff ff ff ff ff "
              "ff ff ff ff ff cb e5");
}

TEST(Scrambler, TwiceRestoresEveryLength) {
    for (int size : {0, 1, 15, 16, 31, 32, 33, 64, 1001}) {
        QByteArray original(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            original[i] = static_cast<char>(i * 37 + 11);
        QByteArray bytes = original;
        scramble(bytes);
        for (int i = 0; i < size; ++i) {
            // In the second half of each 32-byte block, offsets 16 to 31, each output byte is
            // expected to be the bitwise complement of its input.
            if (i % 32 >= 16) {
                EXPECT_EQ(static_cast<char>(~original[i]), bytes[i])
                    << "size " << size << " at " << i;
            }
        }
        scramble(bytes);
        // A second pass must give back the exact input for every size, the empty one included.
        EXPECT_EQ(bytes, original) << "size " << size;
    }
}

} // namespace
