/*
 * Turns a setup description into either an enciphered description file or an installer package.
 * The description is read and enciphered with the built-in settings unless it already is. Without
 * a stub, its joined lines are the whole output. With a stub, the description and each named
 * helper become payload entries, and the stub's bytes, cut where any payload of theirs begins, get
 * the new payload appended. Every file is read before the output is written, so a file that cannot
 * be read throws InOutError naming its path and leaves any older output untouched.
 */
#include "setup/builder/package_writer.h"

#include "platform/atomic_file.h"
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_text.h"
#include "setup/engine/payload_format.h"

#include <QBuffer>
#include <QFile>

namespace {

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InOutError("cannot read " + path.toStdString() + ": " +
                         file.errorString().toStdString());
    return file.readAll();
}

} // namespace

void writePackage(const PackageRequest& request) {
    const CipherSettings& settings = builtInCipherSettings();
    QList<QByteArray> lines = readDescriptionFile(request.description);
    if (!isEnciphered(lines, settings))
        lines = encipherDescription(lines, settings);

    if (request.stub.isEmpty()) {
        writeFileAtomically(request.output, joinEmbeddedLines(lines));
        return;
    }

    // The description is always the first entry. The helpers follow in the fixed order
    // uninstaller, update module, permission tool, each only when its path was given.
    QList<PayloadEntry> entries{{payload_id::description, joinEmbeddedLines(lines)}};
    const std::pair<QByteArray, QString> optional[] = {
        {payload_id::uninstaller, request.uninstaller},
        {payload_id::updateModule, request.updateModule},
        {payload_id::permissionTool, request.permissionTool},
    };
    for (const auto& [id, path] : optional) {
        if (!path.isEmpty())
            entries.append({id, readWhole(path)});
    }

    QByteArray package = readWhole(request.stub);
    {
        // The reading buffer lives in its own scope so that it is closed before a writing buffer
        // opens on the same array; the truncate makes rebuilding from an existing package replace
        // its payload rather than stack a second one.
        QBuffer stub(&package);
        stub.open(QIODevice::ReadOnly);
        package.truncate(PayloadIndex::read(stub).start());
    }
    QBuffer out(&package);
    out.open(QIODevice::WriteOnly | QIODevice::Append);
    writePayload(out, entries);
    out.close();
    writeFileAtomically(request.output, package);
    // The package takes the stub's permission bits, so an executable stub gives an executable
    // package.
    QFile::setPermissions(request.output, QFile::permissions(request.stub));
}
