/*
 * Builds a zip archive wholly in memory with libzip. An empty buffer source is opened as an
 * archive, and each entry is added as a buffer source over its contents. Closing the archive
 * writes it into the buffer, whose bytes are then read out. Ownership moves between the unique_ptr
 * wrappers and libzip step by step: a source belongs to the archive once added, and zip_close
 * frees the archive. Failures throw InOutError carrying the library's message.
 */
#include "ui/export/zip_archive.h"

#include "platform/error.h"

#include <zip.h>

#include <memory>

namespace {

[[noreturn]] void fail(const QString& what, zip_error_t* error) {
    throw InOutError(QStringLiteral("zip: %1: %2")
                         .arg(what, QString::fromUtf8(zip_error_strerror(error)))
                         .toStdString());
}

// For an error of our own, which holds its message until released.
[[noreturn]] void failReleasing(const QString& what, zip_error_t* error) {
    // The message is built inside fail before it throws, and the error is released afterwards as
    // the stack unwinds.
    const std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> release(error, zip_error_fini);
    fail(what, error);
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
// This frees an archive that was never closed, without writing anything, when an exception leaves
// zipArchive.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using SourcePointer = std::unique_ptr<zip_source_t, SourceFree>;
using ArchivePointer = std::unique_ptr<zip_t, ArchiveDiscard>;

void addEntries(zip_t* archive, const QList<ZipEntry>& entries) {
    for (const ZipEntry& entry : entries) {
        // The entries outlive the archive's close, so the library may read them in place.
        SourcePointer contents(zip_source_buffer(archive, entry.contents.constData(),
                                                 static_cast<zip_uint64_t>(entry.contents.size()),
                                                 0));
        // When creating the source or adding the file fails, the SourcePointer still owns the
        // source and frees it.
        if (!contents)
            fail(entry.path, zip_get_error(archive));
        const QByteArray name = entry.path.toUtf8();
        if (zip_file_add(archive, name.constData(), contents.get(), ZIP_FL_ENC_UTF_8) < 0)
            fail(entry.path, zip_get_error(archive));
        contents.release(); // the archive owns it now
    }
}

QByteArray sourceBytes(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known so the byte array can be allocated exactly before reading.
    if (zip_source_stat(source, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        fail(QStringLiteral("archive size"), zip_source_error(source));
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    if (zip_source_open(source) < 0)
        fail(QStringLiteral("archive"), zip_source_error(source));
    const zip_int64_t read =
        zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
    zip_source_close(source);
    // A short read counts as failure. The source is closed before this check either way.
    if (read != bytes.size())
        fail(QStringLiteral("reading the archive"), zip_source_error(source));
    return bytes;
}

} // namespace

QByteArray zipArchive(const QList<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    SourcePointer buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        failReleasing(QStringLiteral("buffer"), &error);
    // ZIP_TRUNCATE starts from an empty archive instead of reading the empty buffer as an existing
    // one.
    ArchivePointer archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        failReleasing(QStringLiteral("archive"), &error);
    // Closing the archive would free the buffer that receives it; keep it for reading.
    zip_source_keep(buffer.get());
    addEntries(archive.get(), entries);
    if (zip_close(archive.get()) < 0)
        fail(QStringLiteral("writing the archive"), zip_get_error(archive.get()));
    // After a failed close the archive is still open, and ArchivePointer discards it on the throw
    // above.
    archive.release(); // zip_close freed it
    // The buffer pointer still holds the reference taken by zip_source_keep and frees the buffer
    // on return, after its bytes have been copied.
    return sourceBytes(buffer.get());
}
