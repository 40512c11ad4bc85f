// What a screen reader says: Japanese names for the controls that follow the pictures the boxes
// show, so a reader user hears which kanji lies where, and the news of each event.
#pragma once

#include "form_design.h"
#include "norvane/events.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

namespace norvane::ui {

// The kanji a picture shows ("學"), or an empty string for the empty picture.
QString KanjiOf(Picture picture);

// The accessible name of a picture box while it shows `picture` and is shown (`shown`: an answer
// overlay names its kanji only while the player can see it), or of a text box or a button. The
// answer button's name also says whether the answer is shown (see AnswerButtonName).
QString AccessibleName(const ControlDesign& control, Picture picture, bool shown = true);
QString AnswerButtonName(bool answerShown);

// A longer hint for the controls whose name alone does not tell what they do; may be empty.
QString AccessibleDescription(const ControlDesign& control);

// Lets assistive technology ask picture boxes for their names. The names are made when asked,
// from the picture a box shows at that moment, so nothing is spent on them without a reader.
void InstallAccessibility();

// What a screen reader should say after the operation `ran` took the state from `before` to
// `now`: each change a sighted player sees away from the focus, once. The running clock (Text3)
// is never news, or the reader would speak every second.
QStringList NewsOf(Operation ran, const FormState& before, const FormState& now);

// Tells a screen reader user what an event changed, without moving the focus, and keeps the
// readers' noise down: the hints of board cells and palette tiles are described until the player
// has been on one of them once, and the clock's box is rewritten without text events, so a reader
// never reads the running time aloud. Costs nothing while no assistive technology is listening.
//
// Qt 6.8 sends the news as an announcement, and the focused control's new name, which readers
// speak: news that only repeats that is left out. Older versions have no announcement, and their
// AT-SPI bridge sends name and description changes without the new text, which readers then drop;
// what they do speak is a notification that is shown: the news becomes the name of an invisible
// notification control. A reader busy with a burst of events (81 overlays hidden at once) asks
// for the name late, so each piece of news takes the next of several such controls in turn.
class Announcer final : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    // Announces NewsOf(ran, before, now), if there is any and anyone to hear it, and keeps the
    // answer button's name up to date.
    void Announce(Operation ran, const FormState& before, const FormState& now);
    void SetAnswerButton(QPushButton* button);

    // Writes `text` into `box` without telling assistive technology: it can read the box, but is
    // not told of the change.
    static void WriteQuietly(QLineEdit* box, const QString& text);

    // Whether the player has been on a control of this role (a cell or a palette tile) and left
    // it, so its hint has been heard.
    bool HintHeard(Role role) const;
    // The announcer of the window `widget` lies in, if any.
    static const Announcer* Of(const QWidget* widget);

private:
    void Say(const QString& news);
    void FocusMoved(QWidget* from);

    QWidget* m_window;
    QPointer<QPushButton> m_answerButton;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    std::array<QWidget*, 8> m_notices{}; // the notification controls
    std::size_t m_nextNotice = 0;
#endif
    bool m_cellHintHeard = false;
    bool m_tileHintHeard = false;
};

} // namespace norvane::ui
