#pragma once

#include <QProcessEnvironment>
#include <QString>

class InstallSession;
class RegistryStore;

// What the folder tokens of the setup description stand for in one run.
struct TokenFolders {
    QString programFolder;
    QString windowsFolder;
    QString systemFolder; // also for the 32-bit and the 64-bit forms: Linux has one
    QString userName;     // <CURRENTUSER>
    QString rootDrive;    // the root of the file system: "/" or the system root of a test
    // HOME, XDG variables and the variables of <%NAME%>: of the user whose folders are meant.
    QProcessEnvironment user;
    const RegistryStore* registry = nullptr;
};

// The text a token turns into when its folder cannot be found.
inline constexpr const char* kFolderNotFound = "<FOLDERNOTFOUND>";

// Replaces every folder token in the text (names in any letter case): "<PROGRAMFOLDER>",
// "<WINDOWSFOLDER>", "<SYSTEMFOLDER>", "<SYSTEMFOLDER32BIT>", "<SYSTEMFOLDER64BIT>",
// "<CURRENTUSER>", "<ROOTDRIVE>", "<REGVAL:hive\key\value>" (the value's data),
// "<%NAME%>" (an environment variable) and "<&Hnn>" (shell_folders.h). A registry value, a
// variable or a numbered shell folder that does not exist gives "<FOLDERNOTFOUND>". Backslashes are
// left as they are.
QString resolveFolderTokens(const QString& text, const TokenFolders& folders);

// The token folders of the run: the program folder once decided, the user the install acts for
// (admin_state.h) or else the user running it.
TokenFolders tokenFolders(const InstallSession& session);

// The environment of the user whose per-user folders an install uses: the run's own, or for an
// install acting for the logged-on user, his HOME, USER and LOGNAME without the XDG base
// variables of the elevated process.
QProcessEnvironment userEnvironment(const InstallSession& session);
