/*
 * Turns a window's state changes into screen-reader news and retires the hints of board cells and
 * palette tiles once heard. Announce runs on every event and clock tick but returns at once while
 * no assistive technology is active. Otherwise it finds the focused control's design row through
 * m_rowOf, lets the channel show that control's new name, and sends the NewsOf items joined by
 * NewsText as one message. Focus changes across the whole application reach FocusMoved, which
 * keeps the two heard flags and clears the descriptions.
 */
#include "announcer.h"

#include "binding.h"
#include "reader_names.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace norvane::ui {

Announcer::Announcer(QWidget* window, RowOf rowOf)
    : m_window(window), m_rowOf(std::move(rowOf)), m_channel(window) {
    // Only `from` matters: a hint counts as heard once the player leaves a control of that role.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* from, QWidget*) { FocusMoved(from); });
}

void Announcer::Announce(Operation ran, const FormState& before, const FormState& now) {
    // Every event and every tick passes here: nothing is worked out while no reader listens.
    if (!QAccessible::isActive()) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    const ControlDesign* focusRow =
        focus != nullptr && focus->window() == m_window ? m_rowOf(focus) : nullptr;
    // For example, the focused cell's picture changed while its row is told, so the reader must
    // hear its new name.
    if (focusRow != nullptr && focusRow->told &&
        ShownOf(*focusRow, before) != ShownOf(*focusRow, now)) {
        NewsChannel::ShowRenamed(*focus);
    }
    const std::vector<News> news = NewsOf(ran, before, now, focusRow, NewsChannel::RenamesHeard);
    if (!news.empty()) {
        m_channel.Say(NewsText(news, now));
    }
}

void Announcer::Renamed(QWidget& control) {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(&control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool Announcer::HintHeard(Role role) const {
    return role == Role::PaletteTile ? m_tileHintHeard : role == Role::Cell && m_cellHintHeard;
}

const ControlDesign* Announcer::HintedRow(const QObject* control) const {
    const ControlDesign* row = m_rowOf(control);
    const bool hinted =
        row != nullptr && (row->role == Role::Cell ||
                           (row->role == Role::PaletteTile && row->index != SelectionTile));
    return hinted ? row : nullptr;
}

void Announcer::FocusMoved(const QWidget* from) {
    if (from == nullptr || from->window() != m_window) {
        return;
    }
    const ControlDesign* left = HintedRow(from);
    if (left == nullptr || HintHeard(left->role)) {
        return;
    }
    const Role role = left->role;
    (role == Role::Cell ? m_cellHintHeard : m_tileHintHeard) = true;
    // The hints go; readers, which keep what they were told of a control, are told so.
    for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const ControlDesign* row = HintedRow(control); row != nullptr && row->role == role) {
            control->setAccessibleDescription(QString());
        }
    }
}

} // namespace norvane::ui
