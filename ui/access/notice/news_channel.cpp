// The news channel through the AT-SPI bridge of Qt before 6.8.
//
// This bridge has no announcement, and it sends a changed name without the new text, so readers
// drop the change (Orca 43 fails on it: "bad content sent to speak()"). What they do present is a
// notification that is shown: Orca speaks its role, its name and the labels inside it, and puts
// the text of those labels on the braille line (and nothing else: a notification with a name
// alone blanks the line). So each piece of news is the text of a label inside an invisible
// notification with no name, which is hidden, given the text and shown again. A reader busy with
// a burst of events reads the label late, so each piece of news takes the next of several
// notifications in turn.
#include "news_channel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>
#include <array>
#include <cstddef>

namespace norvane::ui {
namespace {

constexpr QLatin1StringView NoticeName{"Notice"};

} // namespace

// The notifications, made when first needed; children of the window, which deletes them.
struct NewsChannel::Carriers {
    std::array<QWidget*, 8> notices{};
    std::size_t next = 0;
};

// A reader neither speaks nor shows the focused control's new name by itself.
const bool NewsChannel::RenamesHeard = false;

NewsChannel::NewsChannel(QWidget* window)
    : m_window(window), m_carriers(std::make_unique<Carriers>()) {}

NewsChannel::~NewsChannel() = default;

QAccessibleInterface* NewsChannel::InterfaceOf(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->objectName() == NoticeName) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

void NewsChannel::Say(const QString& news) {
    QWidget*& notice = m_carriers->notices[m_carriers->next];
    m_carriers->next = (m_carriers->next + 1) % m_carriers->notices.size();
    if (notice == nullptr) {
        // Draws nothing, takes no input and has no size; its label carries the news.
        notice = new QWidget(m_window);
        notice->setObjectName(NoticeName);
        notice->setGeometry(0, 0, 0, 0);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* label = new QLabel(notice);
        label->setTextFormat(Qt::PlainText);
    }
    notice->hide();
    notice->findChild<QLabel*>()->setText(news);
    notice->show();
}

// Orca 43 refreshes the line of the control a text selection changed in; `focus` has no text, so
// nothing is spoken of it. Sent before the news: Orca flashes the news over the line for a while
// and then puts back the line as it was, now the new one.
void NewsChannel::ShowRenamed(QWidget& focus) {
    QAccessibleTextSelectionEvent event(&focus, -1, -1); // no text, so nothing selected
    QAccessible::updateAccessibility(&event);
}

} // namespace norvane::ui
