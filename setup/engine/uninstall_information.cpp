/*
 * Writes and reads the uninstall information file, a line-based UTF-8 text.
 * uninstallInformationText emits a boxed header, two optional uninstaller lines and tagged parts,
 * each "<NAME>" ... "</NAME>", holding KEY:value lines or plain lists. Task blocks sit inside
 * MISCELLANEOUS between their own opening and closing lines. parseUninstallInformation reverses
 * this with partLines, keyValues and taskBlocks: it takes defaults for missing keys and requires
 * only the UNINSTALLFILES part. uninstallInformationPath and otherInformationFiles choose and find
 * such files in a program folder.
 */
#include "setup/engine/uninstall_information.h"

#include "setup/engine/backup_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <optional>

namespace {

// boxed pads each header line to 63 characters and adds the closing star. Longer text is not cut,
// so its star lands past the edge.
constexpr int kHeaderWidth = 64;
const QString kCreatedFoldersFlag = QStringLiteral("--SETUPCREATEDFOLDERSFLAG--");
// Where the builder of setup descriptions can be found; the header names it.
const QString kBuilderWebAddress = QStringLiteral("https://ostrel.example");

QString boxed(const QString& text) {
    return text.leftJustified(kHeaderWidth - 1, QLatin1Char(' ')) + QLatin1Char('*');
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

class Writer {
public:
    // Every line, the last included, is converted to UTF-8 and ends with CR LF.
    void line(const QString& text = {}) { text_ += text.toUtf8() + "\r\n"; }
    void keyWhenSet(const char* key, const QString& value) {
        if (!value.isEmpty())
            line(QLatin1String(key) + value);
    }
    // Each part is followed by one empty line. Readers never see it, since partLines only returns
    // the lines between the tags.
    void part(const char* name, const QStringList& lines) {
        line(QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'));
        for (const QString& text : lines)
            line(text);
        line(QStringLiteral("</") + QLatin1String(name) + QLatin1Char('>'));
        line();
    }
    QByteArray text() const { return text_; }

private:
    QByteArray text_;
};

// The lines between "<name>" and "</name>"; none when the part is missing. Throws when it is
// opened and never closed.
std::optional<QStringList> partLines(const QStringList& lines, const QString& name) {
    // Tags are matched trimmed and ignoring case. Only the first opening tag counts, and the
    // closing tag is searched from the line after it.
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(open, Qt::CaseInsensitive) == 0) {
            start = i + 1;
            break;
        }
    }
    if (start < 0)
        return std::nullopt;
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(close, Qt::CaseInsensitive) == 0)
            return lines.mid(start, i - start);
    }
    throw UninstallInformationError("the part " + open.toStdString() + " is not closed");
}

// "KEY:value" lines by upper-case key; the last one wins.
QMap<QString, QString> keyValues(const QStringList& lines) {
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        // Lines without a colon, or starting with one, are skipped. The key is trimmed and
        // upper-cased, but the value keeps everything after the first colon untrimmed, so
        // "MAINPROG: a:b" gives " a:b".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            values.insert(line.left(colon).trimmed().toUpper(), line.mid(colon + 1));
    }
    return values;
}

// The values of every line that starts with the key, in order.
QStringList keyLines(const QStringList& lines, const QString& key) {
    QStringList values;
    for (const QString& line : lines) {
        // Matches the prefix ignoring case and returns the rest of the line untrimmed. Lines
        // inside task blocks count whenever the caller passes them in.
        if (line.startsWith(key, Qt::CaseInsensitive))
            values << line.mid(key.size());
    }
    return values;
}

const QString kTaskOpen = QStringLiteral("TASKSCHEDULERITEM:");
const QString kTaskClose = QStringLiteral("/TASKSCHEDULERITEM");
const QString kAppliesTo = QStringLiteral("APPLIESTO:");
const QString kNadoWhere = QStringLiteral("NADOWHERE:");

// An empty line, the opening line with the kind, the definition lines, the closing line.
QStringList taskLines(const TaskSchedulerItem& task) {
    // The leading empty line separates consecutive blocks in the written part.
    QStringList lines{QString(), kTaskOpen + task.kind};
    if (!task.appliesTo.isEmpty())
        lines << kAppliesTo + task.appliesTo;
    if (!task.nadoWhere.isEmpty())
        lines << kNadoWhere + task.nadoWhere;
    // Settings are written in their stored order as NAME:value; taskBlocks reads them back as
    // pairs with trimmed name and value.
    for (const auto& [name, value] : task.settings)
        lines << name + QLatin1Char(':') + value;
    lines << kTaskClose;
    return lines;
}

bool opensTask(const QString& line) {
    return line.trimmed().startsWith(kTaskOpen, Qt::CaseInsensitive);
}

bool closesTask(const QString& line) {
    return line.trimmed().compare(kTaskClose, Qt::CaseInsensitive) == 0;
}

// The task blocks; a block that is not closed ends with the part.
QList<TaskSchedulerItem> taskBlocks(const QStringList& lines) {
    QList<TaskSchedulerItem> tasks;
    std::optional<TaskSchedulerItem> task;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // The opening check comes first, so a second opening line inside an open block ends that
        // block and starts a new one. The kind and APPLIESTO are upper-cased; NADOWHERE keeps its
        // case.
        if (opensTask(line)) {
            if (task)
                tasks << *task;
            task = TaskSchedulerItem{trimmed.mid(kTaskOpen.size()).trimmed().toUpper(), {}, {}, {}};
        } else if (task && closesTask(line)) {
            tasks << *task;
            task.reset();
        } else if (task && trimmed.startsWith(kAppliesTo, Qt::CaseInsensitive)) {
            task->appliesTo = trimmed.mid(kAppliesTo.size()).trimmed().toUpper();
        } else if (task && trimmed.startsWith(kNadoWhere, Qt::CaseInsensitive)) {
            task->nadoWhere = trimmed.mid(kNadoWhere.size()).trimmed();
        } else if (const qsizetype colon = trimmed.indexOf(QLatin1Char(':')); task && colon > 0) {
            task->settings.append(
                {trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
        }
    }
    if (task)
        tasks << *task;
    return tasks;
}

// Drops each block from its opening line through its closing line. A block that is never closed
// drops everything after its opening.
QStringList withoutTaskBlocks(const QStringList& lines) {
    QStringList kept;
    bool inTask = false;
    for (const QString& line : lines) {
        if (opensTask(line))
            inTask = true;
        else if (!inTask)
            kept << line;
        else if (closesTask(line))
            inTask = false;
    }
    return kept;
}

// Used on the list parts so that blank lines, the one Writer adds included, never become entries.
QStringList nonEmpty(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            kept << line;
    }
    return kept;
}

} // namespace

QByteArray uninstallInformationText(const UninstallInformation& information) {
    // Name and version are joined with no separator in both the header and the end line.
    const QString title = information.name + information.version;
    Writer out;
    out.line(QString(kHeaderWidth, QLatin1Char('*')));
    out.line(boxed(QStringLiteral("*For ") + title));
    out.line(boxed(QStringLiteral("*UNINSTALL DEFINITION FILE")));
    out.line(boxed(QStringLiteral("*(Created with Ostrel Setup ") + information.installerVersion +
                   QLatin1Char(' ') + kBuilderWebAddress + QLatin1Char(')')));
    out.line(QString(kHeaderWidth, QLatin1Char('*')));

    out.keyWhenSet("CORRESPONDING_UNINSTALLER_FILENAME:", information.uninstallerName);
    out.keyWhenSet("CORRESPONDING_UNINSTALLER_FULLPATH:", information.uninstallerPath);
    out.line();

    QStringList program{
        QStringLiteral("NAME:") + information.name,
        QStringLiteral("VERSION:") + information.version,
        QStringLiteral("TYPE:") + information.type,
        QStringLiteral("MANUALUNINSTALLSUPPORT:") +
            (information.manualUninstallSupport ? QStringLiteral("YES") : QStringLiteral("NO")),
        QStringLiteral("REMPROGFOLDER:") + flag(information.removeProgramFolder),
    };
    // Optional flags are written only when set, and the parser reads a missing line as false.
    // Either way the value reads back the same.
    if (information.oldRemovedSameFolder)
        program << QStringLiteral("OLDREMOVEDSAMEFOLDER:1");
    program << QStringLiteral("ADMINREQ:") + flag(information.administratorRequired)
            << QStringLiteral("USEDINSTALLMODE:") + QString::number(information.installMode)
            << QStringLiteral("INSTALLED_UNDER_USER:") + information.installedUnderUser
            << QStringLiteral("LOGGEDON_USER_ACCOUNT:") + information.loggedOnUser
            << QStringLiteral("64BITMODE:") + QString::number(information.bitMode);
    out.part("PROGRAMINFO", program);

    QStringList misc{QStringLiteral("LANGUAGE:") + QString::number(information.language)};
    if (!information.uninstDiag.isEmpty())
        misc << QStringLiteral("UNINSTDIAG:") + information.uninstDiag;
    // Zero counts are left out, and the parser's toInt on the missing value gives 0 again.
    if (information.overwriteBackups > 0)
        misc << QStringLiteral("OVFOLDERNUM:") + QString::number(information.overwriteBackups);
    if (information.systemFileBackups > 0)
        misc << QStringLiteral("SFBFOLDERNUM:") + QString::number(information.systemFileBackups);
    if (!information.autorunUninstallTo.isEmpty())
        misc << QStringLiteral("ADDEDAUTORUNUNINSTALLTO:") + information.autorunUninstallTo;
    if (information.autoKeepExtraFiles)
        misc << QStringLiteral("AUTOKEEPEXTRAFILES:1");
    if (!information.mainProgram.isEmpty())
        misc << QStringLiteral("MAINPROG:") + information.mainProgram;
    misc << QStringLiteral("REQUIRESELEVATEDADMIN:") + flag(information.requiresElevatedAdmin)
         << QStringLiteral("UNINSTALLSHELLREFRESH:") +
                QString::number(information.uninstallShellRefresh);
    if (information.noVirtualStoreProcess)
        misc << QStringLiteral("NOVIRTUALSTOREPROCESS:1");
    if (!information.openUrlUninstall.isEmpty())
        misc << QStringLiteral("OPENURLUNINSTALL:") + information.openUrlUninstall;
    for (const QString& change : information.changedRights)
        misc << QStringLiteral("MODIFYRIGHTS:") + change;
    // Task blocks are mixed in with the other MISCELLANEOUS lines. The parser removes them before
    // keyValues, so their setting lines are not read as miscellaneous keys.
    for (const TaskSchedulerItem& task : information.tasks)
        misc << taskLines(task);
    for (const QString& line : information.permissionLines)
        misc << QStringLiteral("ACLCUSTOMLINE:") + line;
    out.part("MISCELLANEOUS", misc);

    QStringList files = information.files;
    // Created folders follow the file list after the flag line. The parser splits at the first
    // line equal to the flag.
    if (!information.createdFolders.isEmpty())
        files << kCreatedFoldersFlag << information.createdFolders;
    out.part("UNINSTALLFILES", files);
    out.part("REGISTRY", information.registry);
    // RUNPROGRAMS and REMOVEPROGRAMFOLDERS are left out when empty. REGISTRY is always written,
    // even when empty.
    if (!information.runPrograms.isEmpty())
        out.part("RUNPROGRAMS", information.runPrograms);
    if (!information.removeProgramFolders.isEmpty())
        out.part("REMOVEPROGRAMFOLDERS", information.removeProgramFolders);
    out.line(QStringLiteral("*****END OF UNINSTALL DEFINITION FILE FOR ") + title +
             QStringLiteral("*****"));
    return out.text();
}

UninstallInformation parseUninstallInformation(const QByteArray& text) {
    // Splitting at LF and then chopping a trailing CR accepts both CR LF and bare LF line ends.
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    UninstallInformation information;
    // Must match the header prefix exactly, letter case included. The version is the first
    // blank-separated word after it.
    const QString created = QStringLiteral("*(Created with Ostrel Setup ");
    // Scans every line, not only the header, and the last match wins. section(':', 1) keeps
    // everything after the first colon, so a drive colon inside the path survives.
    for (const QString& line : std::as_const(lines)) {
        if (line.startsWith(created))
            information.installerVersion = line.mid(created.size()).section(QLatin1Char(' '), 0, 0);
        else if (line.startsWith(QLatin1String("CORRESPONDING_UNINSTALLER_FILENAME:"),
                                 Qt::CaseInsensitive))
            information.uninstallerName = line.section(QLatin1Char(':'), 1);
        else if (line.startsWith(QLatin1String("CORRESPONDING_UNINSTALLER_FULLPATH:"),
                                 Qt::CaseInsensitive))
            information.uninstallerPath = line.section(QLatin1Char(':'), 1);
    }

    const QMap<QString, QString> program =
        keyValues(partLines(lines, QStringLiteral("PROGRAMINFO")).value_or(QStringList()));
    information.name = program.value(QStringLiteral("NAME"));
    information.version = program.value(QStringLiteral("VERSION"));
    information.type = program.value(QStringLiteral("TYPE"));
    // A missing key counts as YES; only "NO", in any letter case, turns support off.
    information.manualUninstallSupport =
        program.value(QStringLiteral("MANUALUNINSTALLSUPPORT"), QStringLiteral("YES"))
            .compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    information.removeProgramFolder = program.value(QStringLiteral("REMPROGFOLDER")) == u"1";
    information.oldRemovedSameFolder =
        program.value(QStringLiteral("OLDREMOVEDSAMEFOLDER")) == u"1";
    information.administratorRequired = program.value(QStringLiteral("ADMINREQ")) == u"1";
    information.installMode = program.value(QStringLiteral("USEDINSTALLMODE")).toInt();
    information.installedUnderUser = program.value(QStringLiteral("INSTALLED_UNDER_USER"));
    information.loggedOnUser = program.value(QStringLiteral("LOGGEDON_USER_ACCOUNT"));
    information.bitMode = program.value(QStringLiteral("64BITMODE")).toInt();

    const QStringList miscLines =
        partLines(lines, QStringLiteral("MISCELLANEOUS")).value_or(QStringList());
    const QMap<QString, QString> misc = keyValues(withoutTaskBlocks(miscLines));
    // A missing LANGUAGE reads as 100. The other numbers read as 0 when missing, since toInt on
    // empty text gives 0.
    information.language = misc.value(QStringLiteral("LANGUAGE"), QStringLiteral("100")).toInt();
    information.uninstDiag = misc.value(QStringLiteral("UNINSTDIAG"));
    information.overwriteBackups = misc.value(QStringLiteral("OVFOLDERNUM")).toInt();
    information.systemFileBackups = misc.value(QStringLiteral("SFBFOLDERNUM")).toInt();
    information.autorunUninstallTo = misc.value(QStringLiteral("ADDEDAUTORUNUNINSTALLTO"));
    information.autoKeepExtraFiles = misc.value(QStringLiteral("AUTOKEEPEXTRAFILES")) == u"1";
    information.mainProgram = misc.value(QStringLiteral("MAINPROG"));
    information.requiresElevatedAdmin = misc.value(QStringLiteral("REQUIRESELEVATEDADMIN")) == u"1";
    information.uninstallShellRefresh = misc.value(QStringLiteral("UNINSTALLSHELLREFRESH")).toInt();
    information.noVirtualStoreProcess = misc.value(QStringLiteral("NOVIRTUALSTOREPROCESS")) == u"1";
    information.openUrlUninstall = misc.value(QStringLiteral("OPENURLUNINSTALL"));
    // MODIFYRIGHTS lines are collected from all miscellaneous lines, those inside task blocks
    // included. ACLCUSTOMLINE lines are taken only from outside the blocks.
    information.changedRights = keyLines(miscLines, QStringLiteral("MODIFYRIGHTS:"));
    information.tasks = taskBlocks(miscLines);
    information.permissionLines =
        keyLines(withoutTaskBlocks(miscLines), QStringLiteral("ACLCUSTOMLINE:"));

    const std::optional<QStringList> files = partLines(lines, QStringLiteral("UNINSTALLFILES"));
    // A missing UNINSTALLFILES part is fatal; any other missing part comes back empty.
    if (!files)
        throw UninstallInformationError("the file has no <UNINSTALLFILES> part");
    const QStringList listed = nonEmpty(*files);
    // indexOf needs an exact, case-sensitive match. Without the flag line every entry is a file
    // and no created folders are read.
    const qsizetype flagAt = listed.indexOf(kCreatedFoldersFlag);
    information.files = flagAt < 0 ? listed : listed.first(flagAt);
    if (flagAt >= 0)
        information.createdFolders = listed.mid(flagAt + 1);
    information.registry =
        nonEmpty(partLines(lines, QStringLiteral("REGISTRY")).value_or(QStringList()));
    information.runPrograms =
        nonEmpty(partLines(lines, QStringLiteral("RUNPROGRAMS")).value_or(QStringList()));
    information.removeProgramFolders =
        nonEmpty(partLines(lines, QStringLiteral("REMOVEPROGRAMFOLDERS")).value_or(QStringList()));
    return information;
}

namespace {

bool inUse(const QString& path) {
    // QFileInfo::exists follows links, so a dangling symbolic link is caught only by isSymLink.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString uninstallInformationPath(const QString& programFolder) {
    const auto taken = [](const QString& path) {
        // Backups of a patch that was killed before it wrote this file: the originals it
        // replaced, which a new patch by that name would overwrite.
        const BackupFolders backups = patchBackupFolders(path);
        // A name also counts as taken when either of its patch backup folders exists, even if the
        // file itself does not.
        return inUse(path) || inUse(backups.overwrite) || inUse(backups.systemFiles);
    };
    QString path = programFolder + QStringLiteral("/Ostrelun.dat");
    // The unnumbered name is tried first, then 1, 2, ... inserted before ".dat". With the
    // unnumbered name and number 1 taken, number 2 is returned.
    for (int number = 1; taken(path); ++number)
        path = programFolder + QStringLiteral("/Ostrelun%1.dat").arg(number);
    return path;
}

QStringList otherInformationFiles(const QString& information) {
    const QFileInfo own(information);
    QStringList others;
    // Looks in the file's own folder, hidden files included. Symbolic links and the file itself,
    // compared by name only, are left out.
    for (const QFileInfo& file :
         own.dir().entryInfoList({QStringLiteral("Ostrelun*.dat")}, QDir::Files | QDir::Hidden)) {
        if (!file.isSymLink() && file.fileName() != own.fileName())
            others << file.filePath();
    }
    return others;
}
