#pragma once

#include "platform/error.h"

#include <QString>

#include <exception>

// The text of an error box: "ClassName: message" for our errors, the bare message otherwise.
inline QString errorBoxText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        return QString::fromUtf8(ours->className()) + QStringLiteral(": ") +
               QString::fromUtf8(ours->what());
    }
    return QString::fromUtf8(error.what());
}
