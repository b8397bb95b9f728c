/*
 * Looks a group up by name with the reentrant getgrnam_r.
 */
#include "platform/system_groups.h"

#include <cerrno>
#include <grp.h>

#include <vector>

bool groupExists(const QString& name) {
    const QByteArray encoded = name.toLocal8Bit();
    if (encoded.isEmpty())
        return false;
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    int error = 0;
    // ERANGE means the buffer is too small, so it doubles from 16384 bytes until the entry fits;
    // any other error, or no match, gives false.
    while ((error = getgrnam_r(encoded.constData(), &entry, buffer.data(), buffer.size(),
                               &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return error == 0 && found != nullptr;
}
