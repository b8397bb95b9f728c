#pragma once

#include "platform/error.h"
#include "setup/engine/exit_code.h"

#include <QString>

// Ends a setup run from anywhere inside a step: the message (if any) is told to the user - in a
// notice, or as the line of the silent error file, where the shorter silentMessage is used when
// given - and the run ends through the end-of-run step with the exit code.
class InstallerStop : public Error {
public:
    explicit InstallerStop(ExitCode code, const QString& message = {},
                           const QString& silentMessage = {})
        : Error(message.toStdString()), code_(code), message_(message),
          silentMessage_(silentMessage) {}

    const char* className() const override { return "InstallerStop"; }
    ExitCode code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& silentMessage() const { return silentMessage_; }

private:
    ExitCode code_;
    QString message_;
    QString silentMessage_;
};
