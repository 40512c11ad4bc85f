#include "announcer.h"

#include "box_accessible.h"
#include "reader_names.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <utility>

namespace norvane::ui {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The control that carries the news: a plain widget under this name, which draws nothing, takes no
// input and has no size.
constexpr QLatin1StringView NoticeName("Notice");

QAccessibleInterface* NoticeFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->objectName() == NoticeName) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}
#endif

} // namespace

Announcer::Announcer(QWidget* window, RowOf rowOf)
    : QObject(window), m_window(window), m_rowOf(std::move(rowOf)) {
    InstallBoxAccessibility();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(NoticeFactory); // once: Qt keeps a factory only once
#endif
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* from, QWidget*) { FocusMoved(from); });
}

void Announcer::Announce(Operation ran, const FormState& before, const FormState& now) {
    // Every event and every tick passes here: nothing is worked out while no reader listens.
    if (!QAccessible::isActive()) {
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    const ControlDesign* focusRow =
        focus != nullptr && focus->window() == m_window ? m_rowOf(focus) : nullptr;
    const std::vector<News> news = NewsOf(ran, before, now, focusRow, RenamesHeard);
    if (!news.empty()) {
        Say(NewsText(news, now));
    }
}

void Announcer::Say(const QString& news) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Sent from the focused control: Orca drops a second event of one kind from one program
    // within 0.1 s unless its source has the focus, and news often follows a key's own echo or
    // other news that closely.
    QWidget* focus = QApplication::focusWidget();
    QAccessibleAnnouncementEvent event(
        focus != nullptr && m_window->isAncestorOf(focus) ? static_cast<QObject*>(focus) : m_window,
        news);
    QAccessible::updateAccessibility(&event);
#else
    // A reader speaks a notification when it is shown: hidden, renamed and shown again.
    QWidget*& notice = m_notices[m_nextNotice];
    m_nextNotice = (m_nextNotice + 1) % m_notices.size();
    if (notice == nullptr) {
        notice = new QWidget(m_window);
        notice->setObjectName(NoticeName);
        notice->setGeometry(0, 0, 0, 0);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    notice->hide();
    notice->setAccessibleName(news);
    notice->show();
#endif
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
    if (!QAccessible::isActive()) {
        return;
    }
    // Readers keep what they were told of a control: tell them the hints are gone.
    for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const ControlDesign* row = HintedRow(control); row != nullptr && row->role == role) {
            QAccessibleEvent event(control, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace norvane::ui
