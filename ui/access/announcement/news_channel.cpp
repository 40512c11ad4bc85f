// The news channel through the AT-SPI bridge of Qt 6.8 and later.
//
// This bridge sends an announcement, which readers speak and put on the braille line, and a
// changed name with its new text, on which a reader presents the focused control again, in speech
// and on the braille line.
#include "news_channel.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace norvane::ui {

// Nothing: the bridge carries each announcement itself.
struct NewsChannel::Carriers {};

// A reader speaks and shows the focused control's new name by itself.
const bool NewsChannel::RenamesHeard = true;

NewsChannel::NewsChannel(QWidget* window) : m_window(window) {}

NewsChannel::~NewsChannel() = default;

// The bridge's own announcement needs no object of the game's.
QAccessibleInterface* NewsChannel::InterfaceOf(const QString&, QObject*) {
    return nullptr;
}

// Sent from the focused control: Orca drops a second event of one kind from one program within
// 0.1 s unless its source has the focus, and news often follows a key's own echo or other news
// that closely.
void NewsChannel::Say(const QString& news) {
    QWidget* focus = QApplication::focusWidget();
    QAccessibleAnnouncementEvent event(
        focus != nullptr && m_window->isAncestorOf(focus) ? focus : m_window, news);
    QAccessible::updateAccessibility(&event);
}

// The name change shows itself.
void NewsChannel::ShowRenamed(QWidget&) {}

} // namespace norvane::ui
