#include "platform/profile_file.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/whole_file.h"

#include <QFile>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// One line of the file as it is on disk, so that a rewrite leaves the lines it does not change
// byte for byte as they were, whatever their encoding.
struct Line {
    QByteArray text;
    QByteArray end; // "\n", "\r\n", or empty for a last line without one

    QString decoded() const { return QString::fromUtf8(text).trimmed(); }

    std::optional<QString> sectionName() const {
        const QString line = decoded();
        const qsizetype close = line.indexOf(u']');
        if (!line.startsWith(u'[') || close < 0) {
            return std::nullopt;
        }
        return line.mid(1, close - 1).trimmed();
    }

    // The key and the value of a "Key=Value" line; comments (";") hold none.
    std::optional<std::pair<QString, QString>> entry() const {
        const QString line = QString::fromUtf8(text);
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        if (equals < 0 || key.isEmpty() || key.startsWith(u';') || key.startsWith(u'[')) {
            return std::nullopt;
        }
        return std::pair{key, line.mid(equals + 1)};
    }
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class Document {
public:
    // The file's lines; none when it is missing. Nothing when it exists but cannot be read, so
    // that no write replaces a file whose content is unknown.
    static std::optional<Document> load(const QString& path) {
        Document document;
        if (!QFile::exists(path)) {
            return document;
        }
        QByteArray bytes;
        try {
            bytes = readWholeFile(path);
        } catch (const InOutError&) {
            return std::nullopt;
        }
        if (bytes.startsWith(kUtf8Bom)) {
            document.bom_ = kUtf8Bom;
            bytes.remove(0, kUtf8Bom.size());
        }
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype newline = bytes.indexOf('\n', start);
            if (newline < 0) {
                document.lines_.push_back({bytes.mid(start), {}});
                break;
            }
            const bool crlf = newline > start && bytes[newline - 1] == '\r';
            const qsizetype textEnd = crlf ? newline - 1 : newline;
            document.lines_.push_back(
                {bytes.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
            start = newline + 1;
        }
        return document;
    }

    QByteArray bytes() const {
        QByteArray result = bom_;
        for (const Line& line : lines_) {
            result += line.text + line.end;
        }
        return result;
    }

    // Lines [first, last) of the first section of that name, after its header; first is -1
    // when there is no such section.
    std::pair<qsizetype, qsizetype> section(const QString& name) const {
        const QString wanted = name.trimmed();
        qsizetype first = -1;
        for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
            const auto found = lines_[i].sectionName();
            if (!found) {
                continue;
            }
            if (first >= 0) {
                return {first, i};
            }
            if (sameName(*found, wanted)) {
                first = i + 1;
            }
        }
        return {first, qsizetype(lines_.size())};
    }

    // Lines of the key in the section, in file order.
    std::vector<qsizetype> keyLines(const QString& section, const QString& key) const {
        std::vector<qsizetype> found;
        const auto [first, last] = this->section(section);
        for (qsizetype i = first; first >= 0 && i < last; ++i) {
            const auto entry = lines_[i].entry();
            if (entry && sameName(entry->first, key.trimmed())) {
                found.push_back(i);
            }
        }
        return found;
    }

    std::optional<QString> value(const QString& section, const QString& key) const {
        const auto found = keyLines(section, key);
        if (found.empty()) {
            return std::nullopt;
        }
        return lines_[found.front()].entry()->second;
    }

    QStringList keys(const QString& section) const {
        QStringList keys;
        const auto [first, last] = this->section(section);
        for (qsizetype i = first; first >= 0 && i < last; ++i) {
            const auto entry = lines_[i].entry();
            if (entry && !keys.contains(entry->first, Qt::CaseInsensitive)) {
                keys += entry->first;
            }
        }
        return keys;
    }

    void setValue(const QString& section, const QString& key, const QString& value) {
        const auto found = keyLines(section, key);
        if (!found.empty()) {
            Line& line = lines_[found.front()];
            line.text = (line.entry()->first + u'=' + value).toUtf8();
            return;
        }
        const QByteArray entry = (key.trimmed() + u'=' + value).toUtf8();
        auto [first, last] = this->section(section);
        if (first < 0) {
            insert(lines_.size(), ('[' + section.trimmed() + ']').toUtf8());
            insert(lines_.size(), entry);
            return;
        }
        // After the section's last line that is not blank, so that blank lines before the next
        // section stay there.
        while (last > first && lines_[last - 1].decoded().isEmpty()) {
            --last;
        }
        insert(last, entry);
    }

    bool removeKey(const QString& section, const QString& key) {
        const auto found = keyLines(section, key);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            lines_.erase(lines_.begin() + *it);
        }
        return !found.empty();
    }

private:
    // New lines end as the file's lines do.
    QByteArray lineEnd() const {
        for (const Line& line : lines_) {
            if (!line.end.isEmpty()) {
                return line.end;
            }
        }
        return "\n";
    }

    void insert(qsizetype at, const QByteArray& text) {
        const QByteArray end = lineEnd();
        if (at > 0 && lines_[at - 1].end.isEmpty()) {
            lines_[at - 1].end = end;
        }
        lines_.insert(lines_.begin() + at, Line{text, end});
    }

    QByteArray bom_;
    std::vector<Line> lines_;
};

// Names that the file could not hold: they would read back as another name or another line.
bool writableNames(const QString& section, const QString& key) {
    const auto breaksLine = [](const QString& text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    const QString trimmedKey = key.trimmed();
    return !breaksLine(section) && !section.contains(u']') && !breaksLine(key) &&
           !trimmedKey.isEmpty() && !trimmedKey.contains(u'=') && !trimmedKey.startsWith(u';') &&
           !trimmedKey.startsWith(u'[');
}

std::optional<int> parseInteger(QString text) {
    text = text.trimmed();
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom) {
        return std::nullopt;
    }
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Replaces the file; steps are the file-system calls of the atomic replace, none for the real ones.
void store(const QString& path, const Document& document, AtomicWriteSteps* steps) {
    if (steps != nullptr) {
        writeFileAtomically(path, document.bytes(), *steps);
    } else {
        writeFileAtomically(path, document.bytes());
    }
}

} // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const auto document = Document::load(path_);
    return document ? document->value(section, key).value_or(defaultValue) : defaultValue;
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto document = Document::load(path_);
    const auto text = document ? document->value(section, key) : std::nullopt;
    return text ? parseInteger(*text).value_or(defaultValue) : defaultValue;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    try {
        writeStringOrThrow(section, key, value);
    } catch (const InOutError&) {
        // Profile writes that cannot be carried out are lost silently.
    }
}

void ProfileFile::writeStringOrThrow(const QString& section, const QString& key,
                                     const QString& value) {
    writeStringsOrThrow({{section, key, value}});
}

void ProfileFile::writeStringsOrThrow(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        if (!writableNames(entry.section, entry.key)) {
            throw InOutError(QStringLiteral("\"%1\" cannot hold the key \"%2\" in section \"%3\"")
                                 .arg(path_, entry.key, entry.section)
                                 .toStdString());
        }
    }
    auto document = Document::load(path_);
    if (!document) {
        throw InOutError(QStringLiteral("Cannot read \"%1\" whole, so it is not changed")
                             .arg(path_)
                             .toStdString());
    }
    for (const Entry& entry : entries) {
        // A line break would end the value and start a line of its own.
        QString oneLine = entry.value;
        oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
        document->setValue(entry.section, entry.key, oneLine);
    }
    store(path_, *document, steps_);
}

void ProfileFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ProfileFile::canHoldKey(const QString& key) {
    return writableNames(QString(), key);
}

bool ProfileFile::valueExists(const QString& section, const QString& key) const {
    const auto document = Document::load(path_);
    return document && document->value(section, key).has_value();
}

void ProfileFile::deleteKey(const QString& section, const QString& key) {
    auto document = Document::load(path_);
    if (document && document->removeKey(section, key)) {
        try {
            store(path_, *document, steps_);
        } catch (const InOutError&) {
            // Lost silently, as a failed write is.
        }
    }
}

QStringList ProfileFile::sectionKeys(const QString& section) const {
    const auto document = Document::load(path_);
    return document ? document->keys(section) : QStringList{};
}
