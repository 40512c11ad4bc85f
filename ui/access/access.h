// Everything an assistive-technology client sees of the game or sends it goes through this part:
// the names and news (reader_names), the picture boxes' accessible interfaces, the news channel,
// the announcer that tells each window's news, and the guard in front of Qt's AT-SPI handler.
#pragma once

#include "announcer.h"

#include <memory>

class QWidget;

namespace norvane::ui {

// Made once, in main's start-up order, once the application object exists and before any window;
// it outlives the windows it serves. Making it installs every process-wide hook the game needs:
// the factory of the game's own accessible interfaces (the picture boxes and the news channel's
// carriers) and the guard in front of Qt's AT-SPI handler (bus_guard.h), which also answers
// coordinates in the X server's pixels (screen_extents.h).
class Access final {
public:
    Access();
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

    // Serves `window` from now on: the returned announcer is the window's way to tell readers what
    // changed; the window keeps it until it goes itself.
    std::unique_ptr<Announcer> Serve(QWidget& window, Announcer::RowOf rowOf);
};

} // namespace norvane::ui
