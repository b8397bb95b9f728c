#pragma once

#include "tallyhour/assistants/update_addresses.h"

#include <QString>
#include <QStringList>

#include <functional>

class Prompts;

// Looks for a newer release. With the update module "OstrelInternetUpdater.exe" in the program
// folder the whole job goes to it, started with a server from "servers.txt"; without it the
// version-information file is fetched to "down.txt" and its first line compared, as plain text,
// with the program's own version string.
class UpdateCheck {
public:
    // Silent: the automatic check at start, which says nothing when the version is current.
    // Interactive: the About window's button.
    enum class Variant { Silent, Interactive };

    struct Environment {
        // Folder of the module and of "servers.txt", with a trailing slash.
        QString programFolder;
        // Folder where "down.txt" is written, with a trailing slash.
        QString dataFolder;
        // The program's own version string.
        QString version;
        UpdateAddresses addresses;
        // Line k of the message table.
        std::function<QString(int k)> message;
        Prompts& prompts;
        // Opens a web page through the desktop.
        std::function<void(const QString& url)> openPage;
        // Chooses one of `count` servers; uniformly at random unless a test says otherwise.
        std::function<int(int count)> pick = {};
        // Starts the module on its own, without waiting for it; a detached process unless a test
        // says otherwise.
        std::function<void(const QString& program, const QStringList& arguments)> startModule = {};
    };

    explicit UpdateCheck(Environment environment);

    // Runs the check; every failure ends it with one error box.
    void run(Variant variant);

    // The module's arguments for a line of "servers.txt", each one argument of its own so that
    // nothing in the line is read by a shell.
    static QStringList moduleArguments(const QString& serverLine, Variant variant);

private:
    void startModule(Variant variant);
    void compareVersions(Variant variant);

    Environment env_;
};
