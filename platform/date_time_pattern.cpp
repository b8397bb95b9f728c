/*
 * Turns a Qt-style date and time format into tokens that can both write DateTimeFields and read
 * them back. The constructor throws std::invalid_argument for any format parse could not read,
 * such as 't' or 'z' letters or field widths other than those it accepts. format writes each token
 * in order; parse matches the tokens against text and reports where the match ended.
 * withFourDigitYears and withoutTimeZone rewrite a format as text, outside quotes only.
 */
#include "platform/date_time_pattern.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

bool isSeparator(QChar c) {
    // A comma counts as well, so "HH:mm, t" loses ", t".
    return c.isSpace() || c == u',';
}

// Counts equal characters from at: in "yyyy-MM" from 0 this gives 4.
qsizetype runLength(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && text[end] == text[at]) {
        ++end;
    }
    return end - at;
}

// Position after the quoted text that starts at `at`; '' inside quotes is one quote.
qsizetype skipQuoted(QStringView format, qsizetype at, QString* literal = nullptr) {
    // An unclosed quote runs to the end of the format.
    qsizetype i = at + 1;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                if (literal) {
                    literal->append(u'\'');
                }
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (literal) {
            literal->append(format[i]);
        }
        ++i;
    }
    return i;
}

// The first run of time-zone letters outside quotes, as [begin, end).
std::optional<std::pair<qsizetype, qsizetype>> findTimeZone(QStringView format) {
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            // Quoted text is skipped, so the t in "'at'" is not taken for a zone.
            i = skipQuoted(format, i);
        } else if (format[i] == u't') {
            return std::pair{i, i + runLength(format, i)};
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

[[noreturn]] void unreadable(QStringView format) {
    throw std::invalid_argument("date or time format cannot be read back: " +
                                format.toString().toStdString());
}

} // namespace

QString withFourDigitYears(QStringView format) {
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            const qsizetype end = skipQuoted(format, i);
            result += format.mid(i, end - i);
            i = end;
        } else if (format[i] == u'y') {
            const qsizetype length = runLength(format, i);
            // Only a run of exactly two letters is widened: "yy-MM" becomes "yyyy-MM", while "y"
            // or "yyy" stay as they are.
            result += length == 2 ? QStringLiteral("yyyy") : QString(length, u'y');
            i += length;
        } else {
            result += format[i++];
        }
    }
    return result;
}

QString withoutTimeZone(QStringView format) {
    QString result = format.toString();
    // Each pass removes at least the zone letters, so the loop ends once none is left outside
    // quotes.
    while (const auto zone = findTimeZone(result)) {
        auto [begin, end] = *zone;
        // Brackets go with the zone: in "HH:mm (t)" the range grows from [7,8) to [6,9), and the
        // blank before it makes [5,9), leaving "HH:mm".
        if (begin > 0 && end < result.size() &&
            ((result[begin - 1] == u'(' && result[end] == u')') ||
             (result[begin - 1] == u'[' && result[end] == u']'))) {
            --begin;
            ++end;
        }
        if (begin > 0) {
            while (begin > 0 && isSeparator(result[begin - 1])) {
                --begin;
            }
        } else {
            while (end < result.size() && isSeparator(result[end])) {
                ++end;
            }
        }
        result.remove(begin, end - begin);
    }
    return result.trimmed();
}

DateTimePattern::DateTimePattern(QStringView format) {
    bool hasAmPm = false;
    qsizetype i = 0;
    // Neighbouring literal characters merge into one token, so parse compares them in a single
    // step.
    const auto appendLiteral = [this](const QString& text) {
        if (!tokens_.empty() && tokens_.back().kind == Kind::Literal) {
            tokens_.back().literal += text;
        } else {
            tokens_.push_back({Kind::Literal, 0, text});
        }
    };
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            QString literal;
            const qsizetype end = skipQuoted(format, i, &literal);
            // end == i + 2 means two quotes with nothing between them, which stand for one quote.
            appendLiteral(end == i + 2 ? QStringLiteral("'") : literal);
            i = end;
            continue;
        }
        if (c.isSpace()) {
            const qsizetype start = i;
            while (i < format.size() && format[i].isSpace()) {
                ++i;
            }
            tokens_.push_back({Kind::Blank, 0, format.mid(start, i - start).toString()});
            continue;
        }
        if (c == u'A' || c == u'a') {
            // "AP" or "ap" take two letters, a lone "A" or "a" one; each gives a single AmPm
            // token.
            const bool twoLetters =
                i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p');
            tokens_.push_back({Kind::AmPm, 0, {}});
            hasAmPm = true;
            i += twoLetters ? 2 : 1;
            continue;
        }
        const int width = int(runLength(format, i));
        Kind kind = Kind::Literal;
        switch (c.unicode()) {
        case u'y':
            kind = Kind::Year;
            break;
        case u'M':
            kind = Kind::Month;
            break;
        case u'd':
            kind = Kind::Day;
            break;
        case u'h':
        case u'H':
            kind = Kind::Hour;
            break;
        case u'm':
            kind = Kind::Minute;
            break;
        case u's':
            kind = Kind::Second;
            break;
        case u't':
        case u'z':
            unreadable(format);
        // Every other character, letters included, becomes literal text one character at a time.
        default:
            appendLiteral(QString(c));
            ++i;
            continue;
        }
        // Years must be exactly "yyyy"; other fields take one or two letters, so "MMM" or "yy"
        // throw.
        if (kind == Kind::Year ? width != 4 : width > 2) {
            unreadable(format);
        }
        // The 12-hour flag is only a candidate here, because the AM/PM text may come later, as in
        // "h:mm AP".
        tokens_.push_back({kind, width, {}, c == u'h'});
        i += width;
    }
    // "h" is the 12-hour clock only beside an AM/PM text, as in Qt.
    for (Token& token : tokens_) {
        token.twelveHour = token.twelveHour && hasAmPm;
        twelveHour_ = twelveHour_ || token.twelveHour;
    }
}

QString DateTimePattern::format(const DateTimeFields& fields, const QString& amText,
                                const QString& pmText) const {
    QString text;
    // Pads with zeros to the width: year 987 gives "0987", and width 1 adds no zeros.
    const auto number = [&text](int value, int width) {
        text += QString::number(value).rightJustified(width, u'0');
    };
    for (const Token& token : tokens_) {
        switch (token.kind) {
        case Kind::Literal:
        case Kind::Blank:
            text += token.literal;
            break;
        case Kind::Year:
            number(fields.year, 4);
            break;
        case Kind::Month:
            number(fields.month, token.width);
            break;
        case Kind::Day:
            number(fields.day, token.width);
            break;
        case Kind::Hour:
            if (token.twelveHour) {
                // Hour 0 is written as 12 and hour 13 as 1.
                const int hour = fields.hour % 12;
                number(hour == 0 ? 12 : hour, token.width);
            } else {
                number(fields.hour, token.width);
            }
            break;
        case Kind::Minute:
            number(fields.minute, token.width);
            break;
        case Kind::Second:
            number(fields.second, token.width);
            break;
        case Kind::AmPm:
            // Hours 0 to 11 take the AM text, 12 to 23 the PM text.
            text += fields.hour < 12 ? amText : pmText;
            break;
        }
    }
    return text;
}

qsizetype DateTimePattern::parseNumber(QStringView text, qsizetype at, std::size_t index,
                                       int& value) const {
    const Token& token = tokens_[index];
    const bool year = token.kind == Kind::Year;
    int maxDigits = year ? 4 : 2;
    const int minDigits = year ? 4 : 1;
    // Two numbers without a separator between them can only be told apart by their widths.
    if (index + 1 < tokens_.size()) {
        const Kind next = tokens_[index + 1].kind;
        if (next != Kind::Literal && next != Kind::Blank && next != Kind::AmPm) {
            // Numbers that touch are split by their widths: "HHmm" reads "0930" as 09 and 30, and
            // "Hmm" reads "930" as 9 and 30.
            maxDigits = token.width;
        }
    }
    int digits = 0;
    int result = 0;
    while (digits < maxDigits && at + digits < text.size()) {
        const char16_t c = text[at + digits].unicode();
        if (c < u'0' || c > u'9') {
            break;
        }
        result = result * 10 + (c - u'0');
        ++digits;
    }
    // A year needs all four digits; any other field needs at least one.
    if (digits < minDigits) {
        return -1;
    }
    value = result;
    return at + digits;
}

qsizetype DateTimePattern::parse(QStringView text, qsizetype from, DateTimeFields& fields,
                                 const QString& amText, const QString& pmText) const {
    // The work is done on a copy, so fields stay untouched on failure, and fields the pattern
    // lacks keep the caller's values.
    DateTimeFields read = fields;
    std::optional<bool> pm;
    qsizetype at = from;
    for (std::size_t index = 0; index < tokens_.size(); ++index) {
        const Token& token = tokens_[index];
        switch (token.kind) {
        case Kind::Literal:
            // Literal text matches regardless of case.
            if (!text.mid(at).startsWith(token.literal, Qt::CaseInsensitive)) {
                return -1;
            }
            at += token.literal.size();
            break;
        case Kind::Blank: {
            const qsizetype start = at;
            while (at < text.size() && text[at].isSpace()) {
                ++at;
            }
            // Any run of whitespace matches a blank, but at least one character is required.
            if (at == start) {
                return -1;
            }
            break;
        }
        case Kind::AmPm: {
            const QStringView rest = text.mid(at);
            const bool isAm = !amText.isEmpty() && rest.startsWith(amText, Qt::CaseInsensitive);
            const bool isPm = !pmText.isEmpty() && rest.startsWith(pmText, Qt::CaseInsensitive);
            if (!isAm && !isPm) {
                return -1;
            }
            // When one text begins the other, the longer one is meant.
            pm = isPm && (!isAm || pmText.size() > amText.size());
            at += *pm ? pmText.size() : amText.size();
            break;
        }
        default: {
            int* target = nullptr;
            switch (token.kind) {
            case Kind::Year:
                target = &read.year;
                break;
            case Kind::Month:
                target = &read.month;
                break;
            case Kind::Day:
                target = &read.day;
                break;
            case Kind::Hour:
                target = &read.hour;
                break;
            case Kind::Minute:
                target = &read.minute;
                break;
            default:
                target = &read.second;
                break;
            }
            at = parseNumber(text, at, index, *target);
            if (at < 0) {
                return -1;
            }
        }
        }
    }
    if (twelveHour_) {
        // Hours above 12 are refused; 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
        if (!pm || read.hour > 12) {
            return -1;
        }
        read.hour = read.hour % 12 + (*pm ? 12 : 0);
    }
    // The returned position lets the caller check what follows the match or read further from
    // there.
    fields = read;
    return at;
}
