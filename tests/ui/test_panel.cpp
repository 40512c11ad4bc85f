// A desktop panel for the window tests under a real window manager: a dock window along the bottom
// edge of the X screen that reserves its height with _NET_WM_STRUT and _NET_WM_STRUT_PARTIAL, as a
// desktop's panel does, so that the window manager leaves that strip out of the work area.
// Usage: test_panel HEIGHT (on the display in DISPLAY); runs until the X server goes or it is
// killed.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <time.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    if (reply == nullptr) {
        std::fprintf(stderr, "test_panel: no atom %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::exit(1);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char* argv[]) {
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0) {
        std::fprintf(stderr, "usage: test_panel HEIGHT\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "test_panel: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const auto width = static_cast<std::uint32_t>(screen->width_in_pixels);
    const auto h = static_cast<std::uint32_t>(height);

    const xcb_window_t panel = xcb_generate_id(x);
    const std::array<std::uint32_t, 1> values = {0x808080}; // grey on a 24-bit screen
    xcb_create_window(x, XCB_COPY_FROM_PARENT, panel, screen->root, 0,
                      static_cast<std::int16_t>(screen->height_in_pixels - height),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values.data());

    const xcb_atom_t dock = Atom(x, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, Atom(x, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom; then the start and end of each edge's strip.
    const std::array<std::uint32_t, 12> partial = {0, 0, 0, h, 0, 0, 0, 0, 0, 0, 0, width - 1};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, Atom(x, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, partial.size(), partial.data());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, Atom(x, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, partial.data());
    // Its place and size are the program's own (USPosition, USSize, PPosition, PSize), so that the
    // window manager keeps it at the bottom edge instead of placing it as it places new windows.
    const auto top = static_cast<std::uint32_t>(screen->height_in_pixels - height);
    const std::array<std::uint32_t, 18> hints = {1 | 2 | 4 | 8, 0, top, width, h};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
    constexpr std::string_view title = "test panel";
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        title.size(), title.data());
    // A window manager that is still starting can miss the request to map the panel: it has not
    // yet taken over the mapping of windows when the request comes, nor seen the panel among the
    // windows already mapped, and the panel is then shown unmanaged, its strip never reserved.
    // Until the window manager marks the panel as managed (WM_STATE), it is withdrawn and mapped
    // again, a fifth of a second apart, as a program may do.
    const xcb_atom_t wmState = Atom(x, "WM_STATE");
    const std::array<std::uint32_t, 1> events = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(x, panel, XCB_CW_EVENT_MASK, events.data());
    const auto managed = [&] {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(x, 0, panel, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
        const bool found = reply != nullptr && reply->type != XCB_NONE;
        std::free(reply);
        return found;
    };
    xcb_map_window(x, panel);
    xcb_flush(x);
    constexpr timespec Pause = {0, 200'000'000};
    while (xcb_connection_has_error(x) == 0 && !managed()) {
        nanosleep(&Pause, nullptr);
        if (managed()) {
            break;
        }
        xcb_unmap_window(x, panel);
        xcb_map_window(x, panel);
        xcb_flush(x);
    }

    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        std::free(event);
    }
    xcb_disconnect(x);
    return 0;
}
