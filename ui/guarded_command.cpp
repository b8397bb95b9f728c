/*
 * Runs a command and shows any std::exception it throws in an error box; other exception types are
 * not caught.
 */
#include "ui/guarded_command.h"

#include "ui/prompts.h"

#include <QString>

#include <exception>

bool runShowingError(Prompts& prompts, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        prompts.errorBox(QString::fromUtf8(error.what()));
        return false;
    }
}
