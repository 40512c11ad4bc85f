// How a screen reader hears the news and sees a focused control's new name, through the AT-SPI
// bridge of Qt 6.8 and later. The build picks this file or notice/news_channel.h by Qt's version:
// the one place the difference lives.
//
// This bridge sends an announcement, which readers speak and put on the braille line, and a
// changed name with its new text, on which a reader presents the focused control again, in speech
// and on the braille line.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>

namespace norvane::ui {

class NewsChannel {
public:
    // A reader speaks and shows the focused control's new name by itself.
    static constexpr bool RenamesHeard = true;

    explicit NewsChannel(QWidget* window) : m_window(window) {}

    // Sent from the focused control: Orca drops a second event of one kind from one program
    // within 0.1 s unless its source has the focus, and news often follows a key's own echo or
    // other news that closely.
    void Say(const QString& news) const {
        QWidget* focus = QApplication::focusWidget();
        QAccessibleAnnouncementEvent event(
            focus != nullptr && m_window->isAncestorOf(focus) ? focus : m_window, news);
        QAccessible::updateAccessibility(&event);
    }

    // The name change shows itself.
    static void ShowRenamed(QWidget&) {}

private:
    QWidget* m_window;
};

} // namespace norvane::ui
