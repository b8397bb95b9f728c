/*
 * Carries out the two hidden keys on the session. One keeps the install log, sets it to be shown
 * at the end and tells the user where it is; the other only tells the user that there is no
 * restore point.
 */
#include "setup/engine/hidden_keys.h"

#include "setup/engine/install_session.h"

void keepInstallLog(InstallSession& session) {
    session.files.showLogAtEnd = true;
    // The title is set on the session before tell is called. The log's name is "Install Log-",
    // then the description's file-safe name, then ".txt".
    session.message.title = QStringLiteral("Information");
    session.tell(
        QStringLiteral("The installation log file will not be deleted and will be opened when "
                       "the installer closes. It will be named 'Install Log-") +
        session.description.fileSafeName() +
        QStringLiteral(".txt'. It typically will be found either in the folder where setup "
                       "is located or in your temp folder. Your temp folder is '") +
        session.places.tempFolder +
        QStringLiteral("'. Rarely it could be located in the folder you choose to install to."));
}

void askForRestorePoint(InstallSession& session) {
    // Nothing else in the session changes, so the install goes on as it was.
    session.tell(QStringLiteral("This system does not support System Restore."));
}
