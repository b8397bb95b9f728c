/*
 * Parses long options in the form "--name value" or "--name=value" against tables of flags and
 * valued options, calling each matched entry's callback in argument order. Any argument it cannot
 * place ends parsing with a UsageError whose message is the text the command line prints.
 */
#include "tallyhour/commands/option_parser.h"

#include "tallyhour/commands/usage_error.h"

#include <algorithm>

namespace {

[[noreturn]] void usage(const QString& message) {
    throw UsageError(message.toStdString());
}

} // namespace

void parseCommandOptions(const QStringList& arguments, const CommandOptions& options) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "--" ends the options; because no positional arguments are accepted, anything
        // after it is an error.
        if (argument == u"--") {
            if (i + 1 < arguments.size())
                usage(QStringLiteral("unexpected argument '%1'").arg(arguments[i + 1]));
            break;
        }
        // Short options are not accepted: "-x" gives "invalid option -- 'x'", while "-" or a bare
        // word is an unexpected argument.
        if (!argument.startsWith(u"--"))
            usage(argument.startsWith(u'-') && argument.size() > 1
                      ? QStringLiteral("invalid option -- '%1'").arg(argument.mid(1))
                      : QStringLiteral("unexpected argument '%1'").arg(argument));
        const qsizetype equals = argument.indexOf(u'=');
        // The name stops at the first '=': "--format=csv" has equals 8 and yields "format".
        // Without '=' the whole rest of the argument is the name.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        // Flags are looked up first, so a name listed in both tables acts as a flag.
        const auto flag = std::find_if(options.flags.begin(), options.flags.end(),
                                       [&](const auto& entry) { return entry.first == name; });
        if (flag != options.flags.end()) {
            if (equals >= 0)
                usage(QStringLiteral("option '--%1' doesn't allow an argument").arg(name));
            flag->second();
            continue;
        }
        const auto option = std::find_if(options.valued.begin(), options.valued.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        if (option == options.valued.end())
            usage(QStringLiteral("unrecognized option '%1'").arg(argument));
        if (equals >= 0) {
            option->second(argument.mid(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so "--output --help"
            // sets the output to "--help".
            option->second(arguments[++i]);
        } else {
            usage(QStringLiteral("option '--%1' requires an argument").arg(name));
        }
    }
}
