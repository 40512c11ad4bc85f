// The benchmark's own connection to the X server: it sees every top-level window as it is created
// and mapped, and every rectangle that is drawn into one (the DAMAGE extension), and it can press
// the mouse like a player (the XTEST extension). Watching from outside keeps the game and the
// reference untouched: neither needs a line of code for the benchmark.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct xcb_connection_t;

namespace norvane::bench {

using Clock = std::chrono::steady_clock;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    long Area() const { return static_cast<long>(width) * height; }
    bool Inside(const Rect& outer) const {
        return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width &&
               y + height <= outer.y + outer.height;
    }
};

struct WindowEvent {
    enum class Kind { Created, Mapped, Damaged, Destroyed };
    Kind kind = Kind::Created;
    std::uint32_t window = 0;
    Rect area;            // Damaged: the rectangle drawn, in the window's coordinates
    Rect geometry;        // Damaged: the window's size
    Clock::time_point at; // when the benchmark received the event
};

class XDisplay {
public:
    // Connects to $DISPLAY; throws std::runtime_error without DAMAGE or XTEST.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The next event about a top-level window, or nothing once `deadline` has passed. Every
    // top-level window is watched for drawing from the moment it is created, before it can be
    // mapped and drawn.
    std::optional<WindowEvent> Next(Clock::time_point deadline);

    // The process that owns a window, from the _NET_WM_PID property Qt sets; 0 when unknown.
    pid_t OwnerOf(std::uint32_t window);
    Rect Geometry(std::uint32_t window); // the window's size, and its place on the screen
    // Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW).
    void Close(std::uint32_t window);

    // The pointer, through XTEST: moves to a screen point, presses and releases the left button.
    void MovePointer(int x, int y);
    void PressButton();
    void ReleaseButton();
    void Flush();

private:
    std::uint32_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_damageEvent = 0; // first event code of the DAMAGE extension
    std::vector<std::uint32_t> m_damages;
};

} // namespace norvane::bench
