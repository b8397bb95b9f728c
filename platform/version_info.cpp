#include "platform/version_info.h"

#include <QFile>

#include <elf.h>

#include <algorithm>

namespace {

constexpr char kSectionName[] = ".fileversion";
// A version text is four short numbers; a longer section is not ours.
constexpr quint64 kMaxVersionBytes = 256;

// Reads an ELF file of either class and byte order. Every offset and size comes from the file
// and is checked against its real size before it is used.
class ElfReader {
public:
    explicit ElfReader(const QString& path) : file_(path) {}

    QString fileVersion() {
        if (!file_.open(QIODevice::ReadOnly)) {
            return {};
        }
        size_ = quint64(file_.size());
        const QByteArray ident = read(0, EI_NIDENT);
        if (ident.size() != EI_NIDENT || !ident.startsWith(ELFMAG) ||
            (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64) ||
            (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB)) {
            return {};
        }
        wide_ = ident[EI_CLASS] == ELFCLASS64;
        bigEndian_ = ident[EI_DATA] == ELFDATA2MSB;

        const QByteArray header = read(0, wide_ ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr));
        if (header.isEmpty()) {
            return {};
        }
        const quint64 tableOffset = wide_ ? number(header, 0x28, 8) : number(header, 0x20, 4);
        const quint64 entrySize = number(header, wide_ ? 0x3A : 0x2E, 2);
        const quint64 count = number(header, wide_ ? 0x3C : 0x30, 2);
        const quint64 namesIndex = number(header, wide_ ? 0x3E : 0x32, 2);
        const quint64 minEntrySize = wide_ ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
        // Files with more sections than the header can count keep the count elsewhere; no
        // program of ours has that many.
        if (entrySize < minEntrySize || count == 0 || namesIndex >= count) {
            return {};
        }
        const QByteArray table = read(tableOffset, count * entrySize);
        if (table.isEmpty()) {
            return {};
        }
        const auto sectionAt = [&](quint64 index) {
            return Section(*this, table, index * entrySize);
        };
        const Section names = sectionAt(namesIndex);
        if (names.offset > size_ || names.size > size_ - names.offset) {
            return {};
        }
        for (quint64 index = 0; index < count; ++index) {
            const Section section = sectionAt(index);
            if (section.nameOffset >= names.size) {
                continue;
            }
            const quint64 nameLength =
                std::min<quint64>(sizeof kSectionName, names.size - section.nameOffset);
            if (read(names.offset + section.nameOffset, nameLength) !=
                QByteArray(kSectionName, sizeof kSectionName)) {
                continue;
            }
            if (section.type == SHT_NOBITS) {
                return {};
            }
            const QByteArray bytes = read(section.offset, std::min(section.size, kMaxVersionBytes));
            const qsizetype end = bytes.indexOf('\0');
            return end < 0 ? QString() : QString::fromUtf8(bytes.left(end));
        }
        return {};
    }

private:
    struct Section {
        Section(const ElfReader& reader, const QByteArray& table, quint64 at)
            : nameOffset(reader.number(table, at, 4)), type(reader.number(table, at + 4, 4)),
              offset(reader.wide_ ? reader.number(table, at + 24, 8)
                                  : reader.number(table, at + 16, 4)),
              size(reader.wide_ ? reader.number(table, at + 32, 8)
                                : reader.number(table, at + 20, 4)) {}
        quint64 nameOffset;
        quint64 type;
        quint64 offset;
        quint64 size;
    };

    // `length` bytes at `offset`, or nothing when they are not all inside the file.
    QByteArray read(quint64 offset, quint64 length) {
        if (offset > size_ || length > size_ - offset || !file_.seek(qint64(offset))) {
            return {};
        }
        const QByteArray bytes = file_.read(qint64(length));
        return quint64(bytes.size()) == length ? bytes : QByteArray();
    }

    // An unsigned number of `width` bytes at `at`, which the caller has read.
    quint64 number(const QByteArray& bytes, quint64 at, int width) const {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const quint64 byte = quint8(bytes[qsizetype(at) + (bigEndian_ ? i : width - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    QFile file_;
    quint64 size_ = 0;
    bool wide_ = false;
    bool bigEndian_ = false;
};

} // namespace

QString readFileVersion(const QString& executablePath) {
    return ElfReader(executablePath).fileVersion();
}

QString currentExecutablePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}
