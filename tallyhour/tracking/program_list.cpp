/*
 * Keeps names_ sorted without regard to case, so position() can binary-search it with
 * std::lower_bound. contains() and add() both compare the entry at that position, ignoring case,
 * and add() inserts there, so the list stays ordered and holds each name once without any
 * re-sorting. reload() sends every line of the file through add(), and save() writes names_ in
 * that order.
 */
#include "tallyhour/tracking/program_list.h"

#include "platform/atomic_file.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// The ordering for lower_bound has to agree with the case-insensitive equality in contains() and
// add(), or an equal name would not sit at the position found.
bool before(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

qsizetype ProgramList::position(const QString& name) const {
    // Index of the first name not ordered before `name`: in ["alpha", "Beta"], "beta" gives 1 and
    // "zeta" gives 2, one past the end.
    return std::lower_bound(names_.cbegin(), names_.cend(), name, before) - names_.cbegin();
}

bool ProgramList::contains(const QString& name) const {
    const qsizetype at = position(name);
    return at < names_.size() && QString::compare(names_[at], name, Qt::CaseInsensitive) == 0;
}

bool ProgramList::add(const QString& name) {
    const qsizetype at = position(name);
    if (at < names_.size() && QString::compare(names_[at], name, Qt::CaseInsensitive) == 0) {
        return false;
    }
    names_.insert(at, name);
    return true;
}

void ProgramList::remove(const QString& name) {
    names_.removeOne(name);
}

void ProgramList::reload(const QString& path) {
    names_.clear();
    if (!QFileInfo::exists(path)) {
        return;
    }
    // Files written by hand in another 8-bit code page still read as what their author saw.
    for (const QString& line : textLines(decodeMarkedText(readWholeFile(path)))) {
        // Blank lines are skipped, and add() drops a name that repeats an earlier one in another
        // case.
        if (!line.isEmpty()) {
            add(line);
        }
    }
}

void ProgramList::save(const QString& path) const {
    QByteArray bytes;
    for (const QString& name : names_) {
        bytes += name.toUtf8();
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
}
