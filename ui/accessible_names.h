// What a screen reader says for each control: Japanese names that follow the pictures the boxes
// show, so a reader user hears which kanji lies where.
#pragma once

#include "form_design.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace norvane::ui {

// The kanji a picture shows ("學"), or an empty string for the empty picture.
QString KanjiOf(Picture picture);

// The accessible name of a control while it shows `picture` (only picture boxes use it).
QString AccessibleName(const ControlDesign& control, Picture picture);

// A longer hint for the controls whose name alone does not tell what they do; may be empty.
QString AccessibleDescription(const ControlDesign& control);

// Lets assistive technology ask picture boxes for their names. The names are made when asked,
// from the picture a box shows at that moment, so nothing is spent on them without a reader.
void InstallAccessibility();

// What a screen reader should say after an event, from what it changed: the status message
// (Label3), the mistake count (Text2) and the kanji in the selection display. Empty when none of
// them changed; the clock (Text3) is never news, or the reader would speak every second.
QString NewsOf(const FormState& before, const FormState& now);

// Tells a screen reader user what an event changed away from the focus. Qt 6.4 has no live regions
// and its AT-SPI bridge drops Alert events, so the news goes where readers present it without a
// focus move: into the accessible description of the focused control, with the property-change
// event that makes the reader speak it. The control gets its own description back when the
// focus moves on. Costs nothing while no assistive technology is listening.
class Announcer final : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    // Announces NewsOf(before, now), if there is any and anyone to hear it.
    void Announce(const FormState& before, const FormState& now);

private:
    void GiveBack();

    QWidget* m_window;
    QPointer<QWidget> m_holder; // the control whose description carries the news
    QString m_ownDescription;
};

} // namespace norvane::ui
