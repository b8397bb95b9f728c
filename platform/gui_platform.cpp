/*
 * Chooses the Qt platform plugin to show windows with. findGuiPlatform takes its entries from
 * QT_QPA_PLATFORM, or else orders wayland and xcb by XDG_SESSION_TYPE, and asks problemWith about
 * each entry in turn. The first entry without a problem is returned with its options; otherwise
 * all the problems are joined into one message. problemWith checks the display through the
 * DisplayProbes it is given, then whether a plugin for the key is installed. The overload without
 * probes uses a default DisplayProbes.
 */
#include "platform/gui_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

bool DisplayProbes::x11Opens(const QByteArray& display) {
    // xcb_connect() always returns a connection object; a failed one only carries the error.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    // The connection is freed whether or not it failed; only its error state was needed.
    xcb_disconnect(connection);
    return opened;
}

bool DisplayProbes::waylandAccepts(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // The path must fit with room for its terminating zero, which the zeroed address already
    // holds.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // connect succeeds only when a server listens on the socket; the connection is closed at once.
    const bool accepted =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

bool DisplayProbes::qtHasPlatform(const QString& key) {
    // The folders Qt loads platform plugins from; reading a plugin's keys does not load it.
    QStringList folders;
    // The folder named by the environment is searched before the library paths.
    const QString explicitFolder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!explicitFolder.isEmpty())
        folders << explicitFolder;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString& entry : dir.entryList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(entry))
                                        .metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const auto& pluginKey : keys) {
                // The comparison ignores case, so "XCB" matches the xcb plugin's key. A file
                // without plugin metadata gives an empty array and matches nothing.
                if (pluginKey.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

namespace {

QString waylandSocket(const QProcessEnvironment& environment) {
    const QString name = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    // An absolute WAYLAND_DISPLAY is the socket itself. Otherwise wayland-0 with XDG_RUNTIME_DIR
    // /run/user/1000 gives /run/user/1000/wayland-0.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + name;
}

// Why the platform entry ("xcb", "wayland", "offscreen:fontengine=freetype") cannot show
// windows; empty when it can.
QString problemWith(const QByteArray& entry, const QProcessEnvironment& environment,
                    DisplayProbes& probes) {
    // Options after ':' are cut off: "offscreen:fontengine=freetype" is checked as offscreen,
    // which needs no display, only its plugin.
    const QString key = QString::fromLocal8Bit(entry).section(QLatin1Char(':'), 0, 0);
    QString problem;
    if (key == QLatin1String("xcb")) {
        const QString display = environment.value(QStringLiteral("DISPLAY"));
        if (display.isEmpty())
            problem = QStringLiteral("DISPLAY is not set");
        else if (!probes.x11Opens(display.toLocal8Bit()))
            problem = QStringLiteral("the X display \"%1\" cannot be opened").arg(display);
    } else if (key.startsWith(QLatin1String("wayland"))) {
        const QString socket = waylandSocket(environment);
        // WAYLAND_DISPLAY is checked before the runtime folder, so an unset one is reported as
        // such even when waylandSocket returns a path.
        if (environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
            problem = QStringLiteral("WAYLAND_DISPLAY is not set");
        else if (socket.isEmpty())
            problem = QStringLiteral("XDG_RUNTIME_DIR is not set");
        else if (!probes.waylandAccepts(socket))
            problem = QStringLiteral("the Wayland display \"%1\" does not answer").arg(socket);
    }
    // The plugin is looked for only when the display is fine, so each entry reports at most one
    // problem.
    if (problem.isEmpty() && !probes.qtHasPlatform(key))
        problem = QStringLiteral("Qt has no plugin for it");
    // The problem is prefixed with the key, for example "xcb: DISPLAY is not set".
    return problem.isEmpty() ? QString() : key + QStringLiteral(": ") + problem;
}

} // namespace

GuiPlatform findGuiPlatform(const QProcessEnvironment& environment, DisplayProbes& probes) {
    QList<QByteArray> entries;
    const QByteArray asked = environment.value(QStringLiteral("QT_QPA_PLATFORM")).toLocal8Bit();
    if (!asked.trimmed().isEmpty())
        entries = asked.split(';');
    else if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))
        entries = {"wayland", "xcb"};
    else
        entries = {"xcb", "wayland"};

    QStringList problems;
    for (const QByteArray& entry : std::as_const(entries)) {
        const QByteArray platform = entry.trimmed();
        // Empty entries, as in "xcb;;wayland", are skipped.
        if (platform.isEmpty())
            continue;
        const QString problem = problemWith(platform, environment, probes);
        if (problem.isEmpty())
            return {platform, {}};
        problems << problem;
    }
    // The message lists every entry's problem, for example "no display to show windows on
    // (wayland: WAYLAND_DISPLAY is not set; xcb: DISPLAY is not set)".
    return {{},
            QStringLiteral("no display to show windows on (") + problems.join(QLatin1String("; ")) +
                QLatin1Char(')')};
}

GuiPlatform findGuiPlatform(const QProcessEnvironment& environment) {
    DisplayProbes probes;
    return findGuiPlatform(environment, probes);
}
