/*
 * Evaluates one custom prerequisite made of file checks, registry checks and check programs, and
 * records a log line for each check. checkPrerequisite builds a Checks object around the context
 * and runs every file check, then every registry check, then every check program. It then combines
 * the results in AND or OR mode. Each Checks method adds its line to the shared log, and registry
 * read errors and a verdict file that cannot be removed are raised as PrerequisiteError.
 * compareVersions orders dotted version numbers part by part; the file checks and the
 * "[ORGREATER]" key search both use it.
 */
#include "setup/engine/prerequisite_checks.h"

#include "platform/registry_store.h"
#include "setup/engine/program_runner.h"
#include "setup/engine/setup_description.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A modeToUse of 1 selects OR; any other value means AND.
constexpr int kOrMode = 1;

enum class Relation { Equal, NotEqual, AtLeast, AtMost };

struct Comparison {
    Relation relation = Relation::Equal;
    QString operand;
};

// In this regex alternation "=>" and "=<" must come before "=", or "=>" would match only "=" and
// leave ">" in the operand.
const QString kOperators = QStringLiteral(">=|=>|<=|=<|!=|=");

Relation relationOf(const QString& op) {
    if (op == u"!=")
        return Relation::NotEqual;
    if (op == u">=" || op == u"=>")
        return Relation::AtLeast;
    if (op == u"<=" || op == u"=<")
        return Relation::AtMost;
    // An empty or unmatched operator means Equal, which registryComparison relies on when <IF>
    // holds no operator.
    return Relation::Equal;
}

// order is a three-way result from compareVersions or QString::compare: negative, zero or
// positive.
bool holds(Relation relation, int order) {
    switch (relation) {
    case Relation::Equal:
        return order == 0;
    case Relation::NotEqual:
        return order != 0;
    case Relation::AtLeast:
        return order >= 0;
    case Relation::AtMost:
        return order <= 0;
    }
    return false;
}

QString wording(Relation relation) {
    switch (relation) {
    case Relation::Equal:
        return QStringLiteral("exactly");
    case Relation::NotEqual:
        return QStringLiteral("other than");
    case Relation::AtLeast:
        return QStringLiteral("at least");
    case Relation::AtMost:
        return QStringLiteral("at most");
    }
    return {};
}

QString quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

// "<IF>" of a registry check: an operator and the data to compare with; without an operator the
// data must be equal.
Comparison registryComparison(const QString& condition) {
    // The operator is optional, and the lazy operand together with the trailing \s* trims it: " >=
    // 2.5 " gives AtLeast and "2.5", while "abc" gives Equal and "abc".
    static const QRegularExpression form(
        QStringLiteral("^\\s*(%1)?\\s*(.*?)\\s*$").arg(kOperators));
    const QRegularExpressionMatch match = form.match(condition);
    return {relationOf(match.captured(1)), match.captured(2)};
}

// Each public check adds exactly one line to log and returns whether it passed, unless it throws.
class Checks {
public:
    explicit Checks(const PrerequisiteContext& context) : context_(context) {}

    bool file(const QString& line);
    bool registry(const RegistryCheck& check);
    bool program(const QString& commandLine);

    QStringList log;

private:
    QString localPath(const QString& path) const;
    bool keyCheck(RegistryRoot root, const QString& rootName, const QString& key,
                  const RegistryCheck& check, QString& line) const;
    bool valueCheck(RegistryRoot root, const QString& rootName, const QString& key,
                    const RegistryCheck& check, QString& line) const;
    // The keys that "[ORGREATER]" in the path accepts, highest version first.
    QStringList orGreaterKeys(RegistryRoot root, const QString& key) const;

    const PrerequisiteContext& context_;
};

QString Checks::localPath(const QString& path) const {
    // Folder tokens are resolved and backslashes turned into slashes; a relative path is then
    // taken from sourceFolder, while QDir::filePath leaves an absolute one unchanged. "data\a.dll"
    // with source "/media/cd" becomes "/media/cd/data/a.dll".
    QString local = resolveFolderTokens(path, context_.folders);
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(context_.sourceFolder).filePath(local));
}

// "path", or "path" + comparison + version: "<SYSTEMFOLDER>\rt.dll >= 2.0".
bool Checks::file(const QString& line) {
    // The lazy path stops before the operator: "<SYSTEMFOLDER>\rt.dll >= 2.0" splits into the
    // path, ">=" and "2.0". A line without an operator and a numeric version is taken whole as a
    // path.
    static const QRegularExpression form(
        QStringLiteral("^(.*?)\\s*(%1)\\s*(\\d+(?:\\.\\d+)*)\\s*$").arg(kOperators));
    const QRegularExpressionMatch match = form.match(line);
    const QString path = localPath(match.hasMatch() ? match.captured(1) : line.trimmed());
    // A path that still holds kFolderNotFound after resolving is reported as a missing file.
    if (path.contains(QLatin1String(kFolderNotFound)) || !QFileInfo(path).isFile()) {
        log << QStringLiteral("Failed file check on ") + quoted(path) +
                   QStringLiteral(". The file does not exist.");
        return false;
    }
    if (!match.hasMatch()) {
        log << QStringLiteral("Success on file: ") + quoted(path) +
                   QStringLiteral(". The file does exist.");
        return true;
    }
    const Relation relation = relationOf(match.captured(2));
    const QString wanted = match.captured(3);
    // A file without a version has none to compare: no comparison holds.
    const QString version = context_.fileVersion(path);
    const bool passed = !version.isEmpty() && holds(relation, compareVersions(version, wanted));
    log << (passed ? QStringLiteral("Success on file: ") + quoted(path) +
                         QStringLiteral(". Its reported version was ") + quoted(version) +
                         QStringLiteral(" and needed to have a version of ")
                   : QStringLiteral("Failed file check on ") + quoted(path) +
                         QStringLiteral(". Its reported version was ") + quoted(version) +
                         QStringLiteral(" but needed to have a version of ")) +
               wording(relation) + u' ' + quoted(wanted) + u'.';
    return passed;
}

QStringList Checks::orGreaterKeys(RegistryRoot root, const QString& key) const {
    // The last part of the key splits into a prefix without digits and a dotted version: "v4.0"
    // gives "v" and "4.0".
    static const QRegularExpression lastPart(QStringLiteral("^(\\D*)(\\d+(?:\\.\\d+)*)$"));
    const qsizetype slash = key.lastIndexOf(QLatin1Char('\\'));
    const QString parent = slash < 0 ? QString() : key.left(slash);
    const QRegularExpressionMatch wanted = lastPart.match(key.mid(slash + 1));
    // When the last part does not end in a version, the key itself is the only candidate.
    if (!wanted.hasMatch())
        return {key};
    QList<std::pair<QString, QString>> found; // version, name
    // Sibling keys with the same prefix (in any letter case) and a version at least the wanted one
    // qualify. For "SOFTWARE\Lib\v2.0" with siblings v1.5, v2.0 and v3.1, only v2.0 and v3.1 do.
    for (const QString& name : context_.registry.subKeyNames(root, parent)) {
        const QRegularExpressionMatch candidate = lastPart.match(name);
        if (candidate.hasMatch() &&
            candidate.captured(1).compare(wanted.captured(1), Qt::CaseInsensitive) == 0 &&
            compareVersions(candidate.captured(2), wanted.captured(2)) >= 0)
            found.append({candidate.captured(2), name});
    }
    // Sorted in descending order, so the newest key is tried first (v3.1 before v2.0).
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return compareVersions(a.first, b.first) > 0; });
    QStringList keys;
    for (const auto& [version, name] : std::as_const(found))
        keys << (parent.isEmpty() ? name : parent + u'\\' + name);
    return keys;
}

bool Checks::keyCheck(RegistryRoot root, const QString& rootName, const QString& key,
                      const RegistryCheck& check, QString& line) const {
    const QString shown = rootName + u'\\' + key;
    if (!context_.registry.keyExists(root, key)) {
        line = QStringLiteral("Failed registry key check on ") + quoted(shown) +
               QStringLiteral(". The key does not exist.");
        return false;
    }
    // An empty value name makes this a check that the key exists and nothing more.
    if (check.valueName.isEmpty()) {
        line = QStringLiteral("Success on registry key: ") + quoted(shown) +
               QStringLiteral(". The key does exist.");
        return true;
    }
    return valueCheck(root, rootName, key, check, line);
}

bool Checks::valueCheck(RegistryRoot root, const QString& rootName, const QString& key,
                        const RegistryCheck& check, QString& line) const {
    // "(DEFAULT)" in any letter case is passed to the registry as an empty value name.
    const bool defaultValue =
        check.valueName.compare(QLatin1String("(DEFAULT)"), Qt::CaseInsensitive) == 0;
    const QString shown = rootName + u'\\' + key + u'\\' + check.valueName;
    const auto value =
        context_.registry.value(root, key, defaultValue ? QString() : check.valueName);
    if (!value) {
        line = QStringLiteral("Failed registry value check on ") + quoted(shown) +
               QStringLiteral(". The value does not exist.");
        return false;
    }
    // A blank <IF> only asks that the value exists.
    if (check.condition.trimmed().isEmpty()) {
        line = QStringLiteral("Success on registry value: ") + quoted(shown) +
               QStringLiteral(". The value does exist.");
        return true;
    }
    QString data;
    switch (value->type) {
    case RegistryValue::Type::String:
        data = value->text;
        break;
    case RegistryValue::Type::Dword:
        data = QString::number(value->number);
        break;
    case RegistryValue::Type::Binary:
        // Binary data becomes hex bytes joined by commas: bytes 0x01 0xff give "01,ff".
        data = QString::fromLatin1(value->bytes.toHex(','));
        break;
    }
    const Comparison comparison = registryComparison(check.condition);
    // Without a <TYPE>, only DWORD values compare as numbers; with one, any type other than
    // exactly "STRING" forces a numeric comparison.
    const bool asNumber =
        check.type.isEmpty() ? value->type == RegistryValue::Type::Dword : check.type != u"STRING";
    bool passed = false;
    if (asNumber) {
        bool dataIsNumber = false;
        bool operandIsNumber = false;
        // Base 0 accepts both "0x10" and "16" as 16; if either side is not a number, the check
        // fails whatever the relation.
        const qlonglong number = data.trimmed().toLongLong(&dataIsNumber, 0);
        const qlonglong operand = comparison.operand.toLongLong(&operandIsNumber, 0);
        passed = dataIsNumber && operandIsNumber &&
                 holds(comparison.relation, number < operand   ? -1
                                            : number > operand ? 1
                                                               : 0);
    } else {
        // Text compares without regard to case and in lexical order, so ">= b" passes for "c" but
        // fails for "a".
        passed = holds(comparison.relation,
                       QString::compare(data, comparison.operand, Qt::CaseInsensitive));
    }
    line = (passed ? QStringLiteral("Success on registry value: ") + quoted(shown) +
                         QStringLiteral(". Its data was ") + quoted(data) +
                         QStringLiteral(" and needed to be ")
                   : QStringLiteral("Failed registry value check on ") + quoted(shown) +
                         QStringLiteral(". Its data was ") + quoted(data) +
                         QStringLiteral(" but needed to be ")) +
           wording(comparison.relation) + u' ' + quoted(comparison.operand) + u'.';
    return passed;
}

// "hive\key" with "<VALUE>", "<TYPE>" and "<IF>" already apart; "[ORGREATER]" in the key.
bool Checks::registry(const RegistryCheck& check) {
    QString path = check.key.trimmed();
    // The marker is removed before the hive is split off, so the logged path does not show it.
    const bool orGreater = path.contains(QLatin1String("[ORGREATER]"), Qt::CaseInsensitive);
    path.remove(QStringLiteral("[ORGREATER]"), Qt::CaseInsensitive);
    // The first backslash separates the hive name; a path with no backslash has an empty key.
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    const QString rootName = path.left(slash);
    const QString key = slash < 0 ? QString() : path.mid(slash + 1);
    const auto root = registryRootFromName(rootName);
    if (!root) {
        log << QStringLiteral("Failed registry key check on ") + quoted(path) +
                   QStringLiteral(". The key does not exist.");
        return false;
    }
    try {
        const QStringList keys = orGreater ? orGreaterKeys(*root, key) : QStringList{key};
        if (keys.isEmpty()) {
            log << QStringLiteral("Failed registry key check on ") + quoted(path) +
                       QStringLiteral(". No key of this or a greater version exists.");
            return false;
        }
        QString first;
        // The first candidate that passes wins and only its line is logged. If none passes, the
        // line of the first candidate is logged, which in "[ORGREATER]" mode is the highest
        // version.
        for (const QString& candidate : keys) {
            QString line;
            if (keyCheck(*root, rootName, candidate, check, line)) {
                log << line;
                return true;
            }
            if (first.isEmpty())
                first = line;
        }
        log << first;
        return false;
    } catch (const RegistryError& error) {
        throw PrerequisiteError(kRegistryUnreadable, error.what());
    }
}

bool Checks::program(const QString& commandLine) {
    const QStringList command =
        programCommand(resolveFolderTokens(commandLine, context_.folders), context_.sourceFolder);
    // The log names the program by the first element of the command, or by the raw line when the
    // command is empty.
    const QString shown = command.value(0, commandLine);
    const QString folder = context_.workFolder();
    const QString verdictPath = QDir(folder).filePath(QLatin1String(kCheckVerdictFile));
    // An old verdict must not stand in for this program's.
    if (QFile::exists(verdictPath) && !QFile::remove(verdictPath))
        throw PrerequisiteError(kVerdictFileInTheWay, "cannot remove " + verdictPath.toStdString());
    if (command.isEmpty() ||
        !context_.programs.runAndWait(command.first(), command.mid(1), folder)) {
        log << QStringLiteral("Failed check program ") + quoted(shown) +
                   QStringLiteral(". It could not be run.");
        return false;
    }
    QFile verdictFile(verdictPath);
    // A verdict file that is missing or cannot be opened means the program wrote no verdict.
    const bool written = verdictFile.open(QIODevice::ReadOnly);
    const QString verdict =
        written ? QString::fromUtf8(verdictFile.readLine()).trimmed() : QString();
    verdictFile.close();
    // The file is removed after reading, so the next check program starts without it.
    QFile::remove(verdictPath);
    if (verdict == u"1") {
        log << QStringLiteral("Success on check program: ") + quoted(shown) +
                   QStringLiteral(". It reported that the component does exist.");
        return true;
    }
    log << QStringLiteral("Failed check program ") + quoted(shown) +
               (written ? QStringLiteral(". It reported that the component does not exist.")
                        : QStringLiteral(". It wrote no verdict."));
    return false;
}

} // namespace

// Parts are compared as numbers, and a missing or non-numeric part counts as 0: "2.0" equals "2",
// and "2.10" is greater than "2.9".
int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qulonglong x = left.value(i).toULongLong();
        const qulonglong y = right.value(i).toULongLong();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

PrerequisiteOutcome checkPrerequisite(const CustomPrerequisite& prerequisite,
                                      const PrerequisiteContext& context) {
    const bool orMode = prerequisite.modeToUse == kOrMode;
    Checks checks(context);
    checks.log << (orMode ? QStringLiteral("At least 1 check must be successful for this "
                                           "prerequisite to pass (OR mode).")
                          : QStringLiteral("All checks must be successful for this prerequisite "
                                           "to pass (AND mode)."));
    // Every check runs, so that the log shows each one.
    QList<bool> results;
    for (const QString& file : prerequisite.files)
        results << checks.file(file);
    for (const RegistryCheck& check : prerequisite.registryChecks)
        results << checks.registry(check);
    for (const QString& program : prerequisite.runCheckPrograms)
        results << checks.program(program);
    // Each entry of results is one check, so this count is compared with results.size() in AND
    // mode and with zero in OR mode.
    const auto passed = std::count(results.cbegin(), results.cend(), true);
    PrerequisiteOutcome outcome;
    // A prerequisite with no checks at all passes. With three checks, one pass is enough in OR
    // mode, while AND mode needs all three.
    outcome.passed = results.isEmpty() || (orMode ? passed > 0 : passed == results.size());
    outcome.log = checks.log;
    outcome.log << (outcome.passed ? QStringLiteral("Prerequisite passed.")
                                   : QStringLiteral("Prerequisite failed."));
    return outcome;
}
