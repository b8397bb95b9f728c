#include "setup/engine/description_step.h"

#include "platform/registry_store.h"
#include "setup/engine/description_parser.h"
#include "setup/engine/description_source.h"
#include "setup/engine/description_text.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int kUnreadableRow = 34;
constexpr int kNoUninstallerRow = 35;

} // namespace

void readSetupDescription(InstallSession& session) {
    DescriptionRequest request;
    request.sourceFolder = session.sourceFolder;
    request.programFile = QCoreApplication::applicationFilePath();
    request.patchStub = session.switches.has(u"/PS");
    request.writeDecipheredCopy = session.switches.has(u"/DATDIAG");

    QStringList lines;
    try {
        lines = loadSetupDescription(request, RegistryStore());
    } catch (const DescriptionUnreadable& error) {
        QTextStream(stderr) << "setup: the setup description cannot be read: " << error.what()
                            << Qt::endl;
        throw InstallerStop(ExitCode::DescriptionUnreadable, session.text(kUnreadableRow));
    }
    session.description = parseSetupDescription(lines);
    session.productName = session.description.program.name;
    session.displayVersion = session.description.program.displayVersion();
    if (!session.description.program.hasUninstallSupport() &&
        session.description.program.type != InstallType::Patch)
        session.tell(session.text(kNoUninstallerRow));
}
