/*
 * Builds ELF files byte by byte, so tests of code that reads the embedded file version get exact
 * inputs, and altered ones through the setters. ElfImage writes the header, each section's
 * contents, the section-name table, and finally the section header table. It patches fields
 * through put in the chosen width and byte order. The setters overwrite single header or table
 * fields in bytes afterwards. elfWithVersion wraps the usual 64-bit little-endian case.
 */
#pragma once

// Minimal ELF files for tests of what reads our programs' embedded file version.

#include <QByteArray>

#include <elf.h>

#include <cstddef>
#include <vector>

struct ElfSection {
    QByteArray name;
    quint32 type;
    QByteArray data;
};

// A minimal ELF file: header, section contents, section names, section header table. Section 0
// is the empty one, the given sections follow, the names section is last.
class ElfImage {
public:
    ElfImage(bool wide, bool bigEndian, const std::vector<ElfSection>& sections)
        : wide_(wide), bigEndian_(bigEndian) {
        // 64 and 52 bytes are the ELF header sizes for the 64- and 32-bit classes; every field not
        // written below stays zero.
        bytes = QByteArray(wide ? 64 : 52, '\0');
        bytes.replace(0, 4, ELFMAG);
        bytes[EI_CLASS] = char(wide ? ELFCLASS64 : ELFCLASS32);
        bytes[EI_DATA] = char(bigEndian ? ELFDATA2MSB : ELFDATA2LSB);
        bytes[EI_VERSION] = EV_CURRENT;

        std::vector<ElfSection> all = sections;
        // The name table starts with a null byte, so offset 0 gives the empty name used by section
        // 0.
        QByteArray names("\0", 1);
        std::vector<quint64> nameOffsets, dataOffsets;
        // The names section is added last and gets its own name in the table; its data is filled
        // with the finished table on the next pass.
        all.push_back({".shstrtab", SHT_STRTAB, {}});
        for (const ElfSection& section : all) {
            nameOffsets.push_back(quint64(names.size()));
            names += section.name + '\0';
        }
        all.back().data = names;
        for (const ElfSection& section : all) {
            dataOffsets.push_back(quint64(bytes.size()));
            // SHT_NOBITS sections take no file bytes, so their recorded offset is where the next
            // section's data begins.
            if (section.type != SHT_NOBITS) {
                bytes += section.data;
            }
        }
        tableOffset_ = quint64(bytes.size());
        // The count is one more than the sections given, because the table starts with the empty
        // section 0.
        sectionCount_ = all.size() + 1;
        bytes += QByteArray(qsizetype(sectionCount_ * entrySize()), '\0');
        // These write e_shoff, e_shentsize, e_shnum and e_shstrndx at their offsets for each
        // class; the names index is the last entry.
        put(wide ? 0x28 : 0x20, tableOffset_, wide ? 8 : 4);
        put(wide ? 0x3A : 0x2E, entrySize(), 2);
        put(wide ? 0x3C : 0x30, sectionCount_, 2);
        put(wide ? 0x3E : 0x32, sectionCount_ - 1, 2);
        // Table entry i + 1 describes all[i]. The size field sits at offset 32 (64-bit) or 20
        // (32-bit) within the entry.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const quint64 at = entryAt(i + 1);
            put(at, nameOffsets[i], 4);
            put(at + 4, all[i].type, 4);
            setSectionOffset(i + 1, dataOffsets[i]);
            put(at + (wide ? 32 : 20), quint64(all[i].data.size()), wide ? 8 : 4);
        }
    }

    void setSectionOffset(std::size_t index, quint64 offset) {
        put(entryAt(index) + (wide_ ? 24 : 16), offset, wide_ ? 8 : 4);
    }
    void setNameOffset(std::size_t index, quint64 offset) { put(entryAt(index), offset, 4); }
    // Rewrites e_shstrndx only, so it can point at any entry, or past the table.
    void setNamesIndex(quint64 index) { put(wide_ ? 0x3E : 0x32, index, 2); }
    void setTableOffset(quint64 offset) { put(wide_ ? 0x28 : 0x20, offset, wide_ ? 8 : 4); }
    std::size_t namesIndex() const { return sectionCount_ - 1; }

    QByteArray bytes;

private:
    // Section header entry size: 64 bytes for the 64-bit class, 40 for the 32-bit class.
    quint64 entrySize() const { return wide_ ? 64 : 40; }
    quint64 entryAt(std::size_t index) const { return tableOffset_ + index * entrySize(); }

    // Writes the low width bytes of value at offset at. For example, 0x1234 with width 2 becomes
    // bytes 34 12 in little-endian and 12 34 in big-endian.
    void put(quint64 at, quint64 value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian_ ? width - 1 - i : i);
            bytes[qsizetype(at) + i] = char((value >> shift) & 0xFF);
        }
    }

    bool wide_;
    bool bigEndian_;
    quint64 tableOffset_ = 0;
    std::size_t sectionCount_ = 0;
};

// A 64-bit little-endian ELF file whose version section holds `version` (as our build embeds it);
// without a version, a file with no such section.
inline QByteArray elfWithVersion(const QByteArray& version) {
    // Forty bytes of 0x90 stand as the code section, so the version section is never the first
    // one.
    std::vector<ElfSection> sections{{".text", SHT_PROGBITS, QByteArray(40, '\x90')}};
    if (!version.isEmpty())
        sections.push_back({".fileversion", SHT_PROGBITS, version + '\0'});
    return ElfImage(true, false, sections).bytes;
}
