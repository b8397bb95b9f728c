#include "setup/engine/description_source.h"

#include "platform/atomic_file.h"
#include "platform/registry_store.h"
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_text.h"
#include "setup/engine/payload_format.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

DescriptionSource chooseDescriptionSource(const DescriptionSourceFacts& facts) {
    if (facts.fileExists) {
        if (facts.embedded)
            return facts.builderKey || facts.patchStub ? DescriptionSource::File
                                                       : DescriptionSource::Embedded;
        return facts.builderKey || facts.flagFile ? DescriptionSource::File
                                                  : DescriptionSource::None;
    }
    return facts.embedded && !facts.patchStub ? DescriptionSource::Embedded
                                              : DescriptionSource::None;
}

QString findFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QStringList loadSetupDescription(const DescriptionRequest& request, const RegistryStore& registry) {
    DescriptionSourceFacts facts;
    const QString file = findFileIgnoringCase(request.sourceFolder, kDescriptionFileName);
    facts.fileExists = !file.isEmpty();
    facts.flagFile =
        !findFileIgnoringCase(request.sourceFolder, kDescriptionFlagFileName).isEmpty();
    facts.patchStub = request.patchStub;

    QList<QByteArray> lines;
    try {
        facts.builderKey = registry.keyExists(RegistryRoot::LocalMachine, kBuilderKey);
        PayloadFile payload(request.programFile);
        facts.embedded = payload.index().contains(payload_id::description);
        switch (chooseDescriptionSource(facts)) {
        case DescriptionSource::File:
            lines = readDescriptionFile(file);
            break;
        case DescriptionSource::Embedded:
            lines = splitEmbeddedLines(payload.readEntry(payload_id::description));
            break;
        case DescriptionSource::None:
            throw DescriptionUnreadable(
                facts.fileExists ? "the program carries no description and " +
                                       kDescriptionFileName.toStdString() + " is not allowed"
                                 : "no " + kDescriptionFileName.toStdString() + " in " +
                                       request.sourceFolder.toStdString());
        }
    } catch (const PayloadError& error) {
        throw DescriptionUnreadable(error.what());
    } catch (const RegistryError& error) {
        throw DescriptionUnreadable(error.what());
    }

    const CipherSettings& settings = builtInCipherSettings();
    if (!isEnciphered(lines, settings))
        return decodeDescriptionLines(lines);
    lines = decipherDescription(std::move(lines), settings);
    if (request.writeDecipheredCopy && facts.builderKey) {
        QByteArray copy;
        for (const QByteArray& line : lines)
            copy.append(line).append('\n');
        try {
            writeFileAtomically(QDir(request.sourceFolder).filePath(kDecipheredCopyFileName), copy);
        } catch (const InOutError& error) {
            // A diagnostic aid only (the source folder may be read-only media): the run goes on.
            QTextStream(stderr) << "setup: " << error.what() << Qt::endl;
        }
    }
    return decodeDescriptionLines(lines);
}
