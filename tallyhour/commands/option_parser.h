#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A command's options in GNU form: "--name value" and "--name=value" alike; the last of a
// repeated option counts. Flags take no value.
struct CommandOptions {
    std::vector<std::pair<QString, std::function<void(const QString&)>>> valued;
    std::vector<std::pair<QString, std::function<void()>>> flags;
};

// Applies the arguments to the options. Throws UsageError for an unknown option, an argument
// that is no option, a flag given a value and a value that is missing.
void parseCommandOptions(const QStringList& arguments, const CommandOptions& options);
