#include "norvane/form_state.h"

#ifdef QT_CORE_LIB
#error "the rules are built without the window toolkit"
#endif

namespace norvane {

FormState MakeFormState(Colour defaultBackground) {
    FormState s;
    for (int i = 0; i < CellCount; ++i) {
        s.Picture1[i] = {defaultBackground, Picture::Empty, true};
        s.Picture3[i] = {defaultBackground, Picture::Empty, true};
    }
    for (int t = 0; t < TileCount; ++t) {
        s.Picture7[t] = Bank1Picture(t);
        s.Picture8[t] = Bank2Picture(t);
        s.Picture2[t] = {PaletteColors[t], Bank1Picture(t), true};
    }
    s.Picture2[SelectionTile] = {SelectionDisplayColor, Picture::Empty, true};
    s.Picture9 = Picture::Empty;
    s.Picture5.fill(defaultBackground);
    s.Picture6.fill(defaultBackground);
    // A character, not the literal "1": GCC 12 at -O3 warns falsely (-Wrestrict, its bug 105329)
    // about assigning a one-character literal to a string.
    s.Text1 = '1';
    s.Interval = 100;
    return s;
}

} // namespace norvane
