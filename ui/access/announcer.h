// Tells a screen reader user what an event changed, without moving the focus. Costs nothing while
// no assistive technology is listening.
#pragma once

#include "form_design.h"
#include "news_channel.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace norvane::ui {

// One per window, made by Access::Serve; the window keeps it until it goes. Besides the news it
// keeps the readers' noise down: the hints of board cells and palette tiles are described until the
// player has been on one of them once (their descriptions are set where they are made, and cleared
// here).
//
// How the news reaches a reader, and whether it hears the focused control's new name, depends on
// Qt's version (news_channel.h): news that only repeats a name the reader hears is left out (see
// NewsOf).
class Announcer final : public QObject {
    Q_OBJECT

public:
    // Which design row a control of the window is, or null for none.
    using RowOf = std::function<const ControlDesign*(const QObject*)>;

    Announcer(QWidget* window, RowOf rowOf);

    // Tells NewsOf(ran, before, now), if there is any news and anyone to hear it, after the
    // focused control's new name if it shows something new.
    void Announce(Operation ran, const FormState& before, const FormState& now);

    // Tells readers that `control`'s name changed: a picture box's name follows its picture.
    static void Renamed(QWidget& control);

private:
    void FocusMoved(const QWidget* from);
    // A cell or a palette tile (not the selection display): the controls whose hint is heard once.
    const ControlDesign* HintedRow(const QObject* control) const;

    QWidget* m_window;
    RowOf m_rowOf;
    NewsChannel m_channel;
    bool m_cellHintHeard = false;
    bool m_tileHintHeard = false;

    bool HintHeard(Role role) const;
};

// While one lives, assistive technology is told nothing: the events the toolkit raises go nowhere.
// For what the window shows without telling a reader (see ControlDesign::told).
class Unheard {
public:
    Unheard() : m_previous(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) {}
    ~Unheard() { QAccessible::installUpdateHandler(m_previous); }
    Unheard(const Unheard&) = delete;
    Unheard& operator=(const Unheard&) = delete;

private:
    QAccessible::UpdateHandler m_previous;
};

} // namespace norvane::ui
