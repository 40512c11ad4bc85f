// What a screen reader hears, as text: Japanese names for the controls that follow what they show,
// so a reader user hears which kanji lies where, and the news of each event. Pure functions of the
// design and the state: the announcer (announcer.h) sends them.
#pragma once

#include "binding.h"
#include "form_design.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace norvane::ui {

// The kanji a picture shows ("學"), or an empty string for the empty picture.
QString KanjiOf(Picture picture);

// The kanji a picture shows as a reader is told it, after the number of its palette tile, which is
// also the digit key that chooses it (8番の説), or an empty string for the empty picture. A
// braille display shows every kanji alike with the tables Debian ships, but digits with any table:
// the number tells the nine apart. Spoken, it reads as plain Japanese.
QString KanjiName(Picture picture);

// The accessible name of a control while it shows `shown`: a picture box names what its picture
// shows (an answer overlay names its kanji only while the player can see it), the answer button
// says whether the answer is shown, a text box or another button says what it is. No two controls
// a player can reach, nor one control in two states, read alike on a braille display whose text
// table has no kana and no kanji: beside the words, each name has digits, Latin letters or spaces
// of its own, in an order of its own.
QString AccessibleName(const ControlDesign& control, const Shown& shown);

// A longer hint for the controls whose name alone does not tell what they do or where they lie;
// may be empty.
QString AccessibleDescription(const ControlDesign& control);

// One piece of news: what kind, and for a placement, which cell. Its words come from the state
// after the operation (NewsText).
struct News {
    enum class Kind { Status, ProblemNumber, Answer, Selection, Placement, Mistakes };
    Kind kind;
    int cell = NoIndex;

    friend bool operator==(const News&, const News&) = default;
};

// What a screen reader should be told after the operation `ran` took the state from `before` to
// `now`: each change a sighted player sees away from the focus, once. The running clock (Text3)
// is never news, or the reader would speak every second. `focus` is the focused control's row (or
// null); where the reader hears that control's new name (`renamesHeard`), news that only says the
// same again is left out: a kanji placed on the focused cell, the answer shown or hidden from its
// button, a kanji chosen with the selection display focused.
std::vector<News> NewsOf(Operation ran, const FormState& before, const FormState& now,
                         const ControlDesign* focus, bool renamesHeard);

// The words of `news`, one after the other, in the state `now` they tell of.
QString NewsText(const std::vector<News>& news, const FormState& now);

} // namespace norvane::ui
