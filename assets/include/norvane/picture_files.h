// Where the pictures live: one naming shared by the generator that writes them, the resource list
// that embeds them and the accessor that reads them back.
#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace norvane::picture_files {

inline constexpr int BankCount = 2;    // bank 1 = problem 1, bank 2 = problem 2
inline constexpr int KanjiPerBank = 9; // one picture per palette tile

// The kanji each picture shows, in palette order: the generator draws these, and a screen reader
// names the pictures by them.
inline constexpr std::array<std::u32string_view, BankCount> BankKanji = {
    U"學而時習之不亦説乎", // problem 1
    U"温故而知新可以爲師", // problem 2
};

inline bool IsKanjiSlot(int bank, int index) {
    return bank >= 1 && bank <= BankCount && index >= 0 && index < KanjiPerBank;
}

// "" for the design's drawing, "@2x" and "@3x" for the larger ones, as the toolkit names them.
inline QString ScaleSuffix(int scale) {
    return scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
}

// "kanji1_0.png" .. "kanji2_8.png", "kanji1_0@2x.png" ..
inline QString KanjiFileName(int bank, int index, int scale = 1) {
    return QStringLiteral("kanji%1_%2%3.png").arg(bank).arg(index).arg(ScaleSuffix(scale));
}

// "cover.png", "cover@2x.png", "cover@3x.png"
inline QString CoverFileName(int scale = 1) {
    return QStringLiteral("cover%1.png").arg(ScaleSuffix(scale));
}

} // namespace norvane::picture_files
