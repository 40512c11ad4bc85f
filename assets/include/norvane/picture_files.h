// Where the pictures live: one naming shared by the generator that writes them, the resource list
// that embeds them and the accessor that reads them back.
#pragma once

#include <QString>

namespace norvane::picture_files {

inline constexpr int BankCount = 2;    // bank 1 = problem 1, bank 2 = problem 2
inline constexpr int KanjiPerBank = 9; // one picture per palette tile

// Folder of the pictures, relative to assets/ in the source tree and to the resource root.
inline constexpr char Folder[] = "pictures";
inline constexpr char ResourcePrefix[] = ":/norvane/pictures/";

inline bool IsKanjiSlot(int bank, int index) {
    return bank >= 1 && bank <= BankCount && index >= 0 && index < KanjiPerBank;
}

// "kanji1_0.png" .. "kanji2_8.png"
inline QString KanjiFileName(int bank, int index) {
    return QStringLiteral("kanji%1_%2.png").arg(bank).arg(index);
}

inline QString CoverFileName() {
    return QStringLiteral("cover.png");
}

} // namespace norvane::picture_files
