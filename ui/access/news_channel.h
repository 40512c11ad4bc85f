// How a screen reader hears the news and sees a focused control's new name. Qt's AT-SPI bridge
// changed at 6.8, and the build picks one of two definitions by Qt's version, the one place the
// difference lives: notice/news_channel.cpp before 6.8, announcement/news_channel.cpp from 6.8 on.
#pragma once

#include <QString>
#include <memory>

class QAccessibleInterface;
class QObject;
class QWidget;

namespace norvane::ui {

class NewsChannel {
public:
    // Whether a reader speaks and shows the focused control's new name by itself.
    static const bool RenamesHeard;

    explicit NewsChannel(QWidget* window);
    ~NewsChannel();
    NewsChannel(const NewsChannel&) = delete;
    NewsChannel& operator=(const NewsChannel&) = delete;

    // Tells a reader `news`, without moving the focus.
    void Say(const QString& news);

    // The accessible interface of one of the channel's carriers, or null for any other object:
    // for the factory of the game's interfaces (access.h).
    static QAccessibleInterface* InterfaceOf(const QString& className, QObject* object);

    // Makes a reader show the new name of the focused control `focus` on the braille line, where
    // it does not by itself. Sent before the news.
    static void ShowRenamed(QWidget& focus);

private:
    // What carries the news to a reader, as the bridge needs it.
    struct Carriers;

    QWidget* m_window;
    std::unique_ptr<Carriers> m_carriers;
};

} // namespace norvane::ui
