/*
 * Keeps one XCB connection to the X server, watches every top-level window through the root, and
 * turns the X events it reads into WindowEvent values stamped with the moment each was read. When
 * a new top-level window appears, Next subscribes to DAMAGE on it, so a window's Damaged events
 * can only follow its Created event. Besides events, the class looks up atoms, a window's owning
 * pid and its place on screen, asks a window to close, and fakes pointer input through XTEST.
 * XTEST requests are sent only at Flush or at the next flush of the connection.
 */
#include "x_display.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace norvane::bench {
namespace {

// XCB allocates replies and events with malloc, so Reply releases them with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

XDisplay::XDisplay() {
    int screenNumber = 0;
    // nullptr takes the display name from DISPLAY, and screenNumber receives the screen that name
    // picks.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("cannot connect to the X server in DISPLAY");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int k = 0; k < screenNumber; ++k) {
        xcb_screen_next(&screens);
    }
    m_root = screens.data->root;

    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(m_connection, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (damage == nullptr || damage->present == 0 || xtest == nullptr || xtest->present == 0) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("the X server lacks the DAMAGE or the XTEST extension");
    }
    // DAMAGE events are numbered from the extension's first event code, so Next matches this base
    // plus XCB_DAMAGE_NOTIFY.
    m_damageEvent = damage->first_event;
    // DAMAGE answers nothing until the client has said which version it speaks.
    Reply<xcb_damage_query_version_reply_t>(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // SUBSTRUCTURE_NOTIFY on the root yields the create, map and destroy notifications of every
    // top-level window, which Next depends on.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

XDisplay::~XDisplay() {
    xcb_disconnect(m_connection);
}

std::optional<WindowEvent> XDisplay::Next(Clock::time_point deadline) {
    for (;;) {
        // This call never blocks, and null means either an empty queue or a broken connection,
        // which is checked next.
        Reply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
        if (!event) {
            if (xcb_connection_has_error(m_connection) != 0) {
                throw std::runtime_error("lost the connection to the X server");
            }
            // Rounded up, so a deadline 0.3 ms away becomes a 1 ms poll instead of an early
            // nullopt.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            // Returns when the socket is readable or the time is up; either way the loop polls the
            // queue again and rechecks the deadline.
            poll(&fd, 1, static_cast<int>(left));
            continue;
        }
        // The time is read when the event is taken from the queue, so it lags the server by any
        // events still waiting.
        const Clock::time_point at = Clock::now();
        // The high bit marks events sent by SendEvent, and masking it treats them like the
        // server's own.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            // Only direct children of the root are programs' top-level windows.
            if (e->parent != m_root) {
                continue;
            }
            // Every rectangle drawn into the window, one event each, with no need to acknowledge.
            const std::uint32_t damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, damage, e->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(m_connection);
            m_damages.push_back(damage);
            return WindowEvent{WindowEvent::Kind::Created, e->window, {}, {}, at};
        }
        if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (e->override_redirect != 0) {
                continue; // menus and tooltips, not a program's window
            }
            return WindowEvent{WindowEvent::Kind::Mapped, e->window, {}, {}, at};
        }
        if (type == XCB_DESTROY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event.get());
            return WindowEvent{WindowEvent::Kind::Destroyed, e->window, {}, {}, at};
        }
        if (type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            const Rect area{e->area.x, e->area.y, e->area.width, e->area.height};
            // The origin is 0,0 and the size is the drawable's whole size, which Coverage uses to
            // size its pixel map.
            const Rect geometry{0, 0, e->geometry.width, e->geometry.height};
            return WindowEvent{WindowEvent::Kind::Damaged, e->drawable, area, geometry, at};
        }
        // Anything else (errors for windows that vanished before they could be watched, other
        // structure events) tells nothing about start-up or drawing.
    }
}

std::uint32_t XDisplay::Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    // XCB_ATOM_NONE when the request failed.
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

pid_t XDisplay::OwnerOf(std::uint32_t window) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // Anything but a single 32-bit value counts as no known owner and yields 0, which
    // WaitUntilShown reports as another program's window.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return 0;
    }
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return static_cast<pid_t>(pid);
}

Rect XDisplay::Geometry(std::uint32_t window) {
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The window's origin in root coordinates, so clicks given in window pixels can be moved into
    // the root coordinates that MovePointer takes.
    Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    // An empty Rect if either query failed, for example because the window is gone.
    if (!geometry || !place) {
        return {};
    }
    return {place->dst_x, place->dst_y, geometry->width, geometry->height};
}

void XDisplay::Close(std::uint32_t window) {
    // The WM_PROTOCOLS message carrying WM_DELETE_WINDOW, as a window manager sends it; the
    // program itself chooses to end.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the X server delivers the event to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void XDisplay::MovePointer(int x, int y) {
    // Detail 0 makes the motion absolute, placing the pointer at x,y on the root.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
}

void XDisplay::PressButton() {
    // Button 1 is pressed wherever the pointer currently is.
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void XDisplay::ReleaseButton() {
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void XDisplay::Flush() {
    xcb_flush(m_connection);
}

} // namespace norvane::bench
