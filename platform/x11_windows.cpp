#include "platform/x11_windows.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace {
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

// Where the errors of replies go: dropped, since a window may vanish between two requests. Read
// here, they do not pile up as events that nobody reads.
class DroppedErrors {
public:
    DroppedErrors() = default;
    DroppedErrors(const DroppedErrors&) = delete;
    DroppedErrors& operator=(const DroppedErrors&) = delete;
    ~DroppedErrors() { std::free(error_); }
    xcb_generic_error_t** slot() {
        std::free(error_);
        error_ = nullptr;
        return &error_;
    }

private:
    xcb_generic_error_t* error_ = nullptr;
};

quint32 internAtom(xcb_connection_t* connection, const char* name) {
    DroppedErrors errors;
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const auto answer = reply(xcb_intern_atom_reply(connection, cookie, errors.slot()));
    return answer ? answer->atom : quint32{XCB_ATOM_NONE};
}

// The X-Resource extension names a client's process from version 1.2 on.
bool serverKnowsClientPids(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    DroppedErrors errors;
    const auto version = reply(xcb_res_query_version_reply(
        connection, xcb_res_query_version(connection, 1, 2), errors.slot()));
    return version && (version->server_major > 1 ||
                       (version->server_major == 1 && version->server_minor >= 2));
}
} // namespace

X11Windows::X11Windows(QByteArray display) : display_(std::move(display)) {}

X11Windows::~X11Windows() {
    disconnect();
}

void X11Windows::disconnect() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

bool X11Windows::connect() {
    if (connection_ != nullptr && xcb_connection_has_error(connection_) == 0) {
        return true;
    }
    disconnect();
    int screenNumber = 0;
    connection_ = xcb_connect(display_.isEmpty() ? nullptr : display_.constData(), &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        disconnect();
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        disconnect();
        return false;
    }
    root_ = screens.data->root;
    clientListAtom_ = internAtom(connection_, "_NET_CLIENT_LIST");
    pidAtom_ = internAtom(connection_, "_NET_WM_PID");
    resourcePids_ = serverKnowsClientPids(connection_);
    return xcb_connection_has_error(connection_) == 0;
}

std::optional<std::vector<qint64>> X11Windows::processIds() {
    if (!connect()) {
        return std::nullopt;
    }
    xcb_connection_t* c = connection_;
    DroppedErrors errors;

    const auto treeCookie = xcb_query_tree(c, root_);
    const auto clientsCookie =
        xcb_get_property(c, 0, root_, clientListAtom_, XCB_ATOM_WINDOW, 0, 1u << 16);
    std::vector<xcb_window_t> windows;
    if (const auto tree = reply(xcb_query_tree_reply(c, treeCookie, errors.slot()))) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    if (const auto clients = reply(xcb_get_property_reply(c, clientsCookie, errors.slot()));
        clients && clients->format == 32) {
        std::unordered_set<xcb_window_t> seen(windows.begin(), windows.end());
        const auto* managed =
            static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
        const int count = xcb_get_property_value_length(clients.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (seen.insert(managed[i]).second) {
                windows.push_back(managed[i]);
            }
        }
    }
    if (xcb_connection_has_error(c) != 0) {
        // The server went away: the next listing connects again.
        disconnect();
        return std::nullopt;
    }

    std::vector<xcb_res_query_client_ids_cookie_t> owners;
    std::vector<xcb_get_property_cookie_t> pidProperties;
    owners.reserve(windows.size());
    pidProperties.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        if (resourcePids_) {
            const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            owners.push_back(xcb_res_query_client_ids(c, 1, &spec));
        }
        pidProperties.push_back(xcb_get_property(c, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1));
    }

    std::vector<qint64> pids(windows.size(), 0);
    for (size_t i = 0; i < windows.size(); ++i) {
        if (resourcePids_) {
            if (const auto ids =
                    reply(xcb_res_query_client_ids_reply(c, owners[i], errors.slot()))) {
                for (auto id = xcb_res_query_client_ids_ids_iterator(ids.get()); id.rem > 0;
                     xcb_res_client_id_value_next(&id)) {
                    if ((id.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
                        xcb_res_client_id_value_value_length(id.data) >= 1) {
                        pids[i] = *xcb_res_client_id_value_value(id.data);
                    }
                }
            }
        }
        // Read in any case, so that no reply is left waiting in the connection.
        const auto property = reply(xcb_get_property_reply(c, pidProperties[i], errors.slot()));
        if (pids[i] == 0 && property && property->format == 32 &&
            xcb_get_property_value_length(property.get()) >= 4) {
            pids[i] = *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
        }
    }
    if (xcb_connection_has_error(c) != 0) {
        disconnect();
        return std::nullopt;
    }
    return pids;
}
