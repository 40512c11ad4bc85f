// Tells a screen reader user what an event changed, without moving the focus. Costs nothing while
// no assistive technology is listening.
#pragma once

#include "form_design.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace norvane::ui {

// One per window, which owns it and outlives it; a child of the window, where the window's picture
// boxes' accessibility finds it (box_accessible.h). Besides the news it keeps the readers' noise
// down: the hints of board cells and palette tiles are described until the player has been on one
// of them once.
//
// Qt 6.8 sends the news as an announcement, and the focused control's new name, which readers
// speak: news that only repeats that is left out (see NewsOf). Older versions have no
// announcement, and their AT-SPI bridge sends name and description changes without the new text,
// which readers then drop; what they do speak is a notification that is shown: the news becomes
// the name of an invisible notification control. A reader busy with a burst of events asks for the
// name late, so each piece of news takes the next of several such controls in turn.
class Announcer final : public QObject {
    Q_OBJECT

public:
    // Which design row a control of the window is, or null for none.
    using RowOf = std::function<const ControlDesign*(const QObject*)>;

    // Whether readers hear the focused control's new name when it changes.
    static constexpr bool RenamesHeard = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

    Announcer(QWidget* window, RowOf rowOf);

    // Tells NewsOf(ran, before, now) from the focused control, if there is any news and anyone
    // to hear it.
    void Announce(Operation ran, const FormState& before, const FormState& now);

    // Whether the player has been on a control of this role (a cell or a palette tile) and left
    // it, so its hint has been heard.
    bool HintHeard(Role role) const;

private:
    void Say(const QString& news);
    void FocusMoved(const QWidget* from);
    // A cell or a palette tile (not the selection display): the controls whose hint is heard once.
    const ControlDesign* HintedRow(const QObject* control) const;

    QWidget* m_window;
    RowOf m_rowOf;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    std::array<QWidget*, 8> m_notices{}; // the notification controls
    std::size_t m_nextNotice = 0;
#endif
    bool m_cellHintHeard = false;
    bool m_tileHintHeard = false;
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
