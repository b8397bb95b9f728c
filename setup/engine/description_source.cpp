/*
 * Finds and reads the setup description for a run. loadSetupDescription gathers facts about the
 * source folder and the program's payload, and chooseDescriptionSource picks the file, the
 * embedded copy or nothing. The chosen lines are read, deciphered when they start with the cipher
 * marker, then decoded to text. The choice and the diagnostic copy share one BuilderKey, so the
 * machine hive is read at most once.
 */
#include "setup/engine/description_source.h"

#include "platform/atomic_file.h"
#include "platform/registry_store.h"
#include "platform/regular_file.h"
#include "setup/engine/cipher_settings.h"
#include "setup/engine/description_cipher.h"
#include "setup/engine/description_text.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/payload_format.h"

#include <QDir>

#include <optional>

DescriptionSource chooseDescriptionSource(const DescriptionSourceFacts& facts,
                                          const std::function<bool()>& builderInstalled) {
    // With file and embedded copy: the file with /PS or the builder key, else the embedded copy.
    // With file only: the file with the flag file or the builder key, else none. Without a file:
    // the embedded copy unless /PS. Short-circuit || asks builderInstalled only when the earlier
    // fact does not decide.
    if (facts.fileExists) {
        if (facts.embedded)
            return facts.patchStub || builderInstalled() ? DescriptionSource::File
                                                         : DescriptionSource::Embedded;
        return facts.flagFile || builderInstalled() ? DescriptionSource::File
                                                    : DescriptionSource::None;
    }
    return facts.embedded && !facts.patchStub ? DescriptionSource::Embedded
                                              : DescriptionSource::None;
}

QString findFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name is tried first, so the folder is listed only on a miss; when several case
    // variants exist, the first that entryList returns wins.
    if (isRegularFile(dir.filePath(name)))
        return dir.filePath(name);
    // Hidden and System entries are listed too, so dot-files are found; isRegularFile then drops
    // anything that is no file.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && isRegularFile(dir.filePath(entry)))
            return dir.filePath(entry);
    }
    return {};
}

namespace {

// Whether the builder is installed on this machine, read once and only when asked.
class BuilderKey {
public:
    explicit BuilderKey(const RegistryStore& registry) : registry_(registry) {}

    bool exists() {
        // The optional records that the key was read, so a false answer, or a failed read taken as
        // false, is cached too.
        if (!exists_) {
            try {
                exists_ = registry_.keyExists(RegistryRoot::LocalMachine, kBuilderKey);
            } catch (const RegistryError& error) {
                qCWarning(setupEngine).noquote()
                    << "the machine hive cannot be read; taken as without the builder key:"
                    << error.what();
                exists_ = false;
            }
        }
        return *exists_;
    }

private:
    const RegistryStore& registry_;
    std::optional<bool> exists_;
};

void writeDecipheredCopy(const QString& sourceFolder, const QList<QByteArray>& lines) {
    QByteArray copy;
    for (const QByteArray& line : lines)
        copy.append(line).append('\n');
    try {
        writeFileAtomically(QDir(sourceFolder).filePath(kDecipheredCopyFileName), copy);
    } catch (const InOutError& error) {
        // A diagnostic aid only (the source folder may be read-only media): the run goes on.
        qCWarning(setupEngine).noquote() << error.what();
    }
}

} // namespace

QStringList loadSetupDescription(const DescriptionRequest& request, const RegistryStore& registry) {
    DescriptionSourceFacts facts;
    const QString file = findFileIgnoringCase(request.sourceFolder, kDescriptionFileName);
    facts.fileExists = !file.isEmpty();
    facts.flagFile =
        !findFileIgnoringCase(request.sourceFolder, kDescriptionFlagFileName).isEmpty();
    facts.patchStub = request.patchStub;
    BuilderKey builderKey(registry);

    QList<QByteArray> lines;
    try {
        // The payload is open only inside this try, so the embedded entry is read here; a payload
        // failure becomes DescriptionUnreadable.
        PayloadFile payload(request.programFile);
        facts.embedded = payload.index().contains(payload_id::description);
        switch (chooseDescriptionSource(facts, [&builderKey] { return builderKey.exists(); })) {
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
    }

    const CipherSettings& settings = builtInCipherSettings();
    // A plain description skips deciphering and the diagnostic copy.
    if (!isEnciphered(lines, settings))
        return decodeDescriptionLines(lines);
    lines = decipherDescription(std::move(lines), settings);
    // The builder key is asked about only when the copy was requested, and the cached answer is
    // reused if the source choice already asked.
    if (request.writeDecipheredCopy && builderKey.exists())
        writeDecipheredCopy(request.sourceFolder, lines);
    return decodeDescriptionLines(lines);
}
