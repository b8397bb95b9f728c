/*
 * Builds a description request from the session's folders and its "/PS" and "/DATDIAG" switches,
 * then loads the lines. A load failure becomes an InstallerStop. On success the lines are parsed
 * into the session, and the product's name and display version are copied from the result.
 */
#include "setup/engine/description_step.h"

#include "setup/engine/description_parser.h"
#include "setup/engine/description_source.h"
#include "setup/engine/description_text.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

namespace {

// Row of the session's string table shown to the user when loading fails.
constexpr int kUnreadableRow = 34;

} // namespace

void readSetupDescription(InstallSession& session) {
    DescriptionRequest request;
    request.sourceFolder = session.places.sourceFolder;
    request.programFile = session.places.programFile;
    request.patchStub = session.mode.switches.has(u"/PS");
    request.writeDecipheredCopy = session.mode.switches.has(u"/DATDIAG");

    QStringList lines;
    try {
        lines = loadSetupDescription(request, session.registry());
    } catch (const DescriptionUnreadable& error) {
        qCWarning(setupEngine).noquote() << "the setup description cannot be read:" << error.what();
        // Only the table row reaches the user. The original exception's detail survives only in
        // the log line above.
        throw InstallerStop(ExitCode::DescriptionUnreadable, session.text(kUnreadableRow));
    }
    // Parsing sits outside the try block, so any exception it throws propagates unchanged.
    session.description = parseSetupDescription(lines);
    // Reached only after a successful parse, so the product fields never hold stale values from a
    // failed run.
    session.product.name = session.description.program.name;
    session.product.displayVersion = session.description.program.displayVersion();
}
