/*
 * Turns the update module's argument list into a ModuleCommandLine. Each argument is tried first
 * as a prefixed value switch, then as a bare flag compared upper-cased; any other argument stops
 * parsing with a usage error. Once the loop ends, the whole line is checked so that exactly one
 * mode is chosen and its values are present.
 */
#include "updater/module_command_line.h"

const char* const kModuleUsage =
    "Usage: OstrelInternetUpdater.exe /URL:<address> /CHECK [/SILENT]\n"
    "       OstrelInternetUpdater.exe /URL:<address> [/DEV] [/RMODE] /DL:<component>";

namespace {
// The prefix match ignores case, and everything after the prefix is stored, even when empty; a
// repeated switch keeps its last value.
bool takeValue(const QString& argument, const QString& prefix, QString& value) {
    if (!argument.startsWith(prefix, Qt::CaseInsensitive)) {
        return false;
    }
    value = argument.mid(prefix.size());
    return true;
}
} // namespace

ModuleCommandLine ModuleCommandLine::parse(const QStringList& arguments) {
    ModuleCommandLine line;
    bool check = false;
    bool component = false;
    for (const QString& argument : arguments) {
        if (takeValue(argument, QStringLiteral("/URL:"), line.address)) {
            continue;
        }
        if (takeValue(argument, QStringLiteral("/DL:"), line.component)) {
            component = true;
            continue;
        }
        const QString name = argument.toUpper();
        if (name == QLatin1String("/CHECK")) {
            check = true;
        } else if (name == QLatin1String("/SILENT")) {
            line.silent = true;
        } else if (name == QLatin1String("/DEV") || name == QLatin1String("/RMODE")) {
            // The installer's list choice and run mode: the address already names the list,
            // and a component download never asks.
        } else {
            throw ModuleUsageError("unknown argument \"" + argument.toStdString() + "\"");
        }
    }
    if (line.address.isEmpty()) {
        throw ModuleUsageError("no /URL: address");
    }
    // Equal flags mean neither or both were given; for example, "/CHECK /DL:x" sets both and is
    // refused.
    if (check == component) {
        throw ModuleUsageError("give either /CHECK or /DL:<component>");
    }
    if (component && line.component.isEmpty()) {
        throw ModuleUsageError("no component after /DL:");
    }
    line.mode = component ? Mode::Component : Mode::Check;
    return line;
}
