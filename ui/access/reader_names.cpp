#include "reader_names.h"

#include "norvane/picture_files.h"
#include "to_qt.h"

namespace norvane::ui {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "3行目 5列目" for cell 22.
QString CellPlace(int i) {
    return U("%1行目 %2列目").arg(CellRow(i) + 1).arg(CellColumn(i) + 1);
}

QString SelectionName(Picture picture) {
    const QString kanji = KanjiName(picture);
    return U("選択した漢字：%1").arg(kanji.isEmpty() ? U("なし（1〜9のキーで選ぶ）") : kanji);
}

// How far along the board a bar lies: from the left for a vertical one, from the top otherwise.
int Along(const ControlDesign& bar) {
    return bar.role == Role::VerticalBar ? bar.rect.left : bar.rect.top;
}

// The eight block bars are numbered together, from the left edge of the board to the right and
// then from the top edge down: a braille table without kanji shows 縦 and 横 alike.
int BarNumber(const ControlDesign& bar) {
    int number = 1;
    for (const ControlDesign& other : Form1Design.controls) {
        if (other.role == Role::VerticalBar && bar.role == Role::HorizontalBar) {
            ++number;
        } else if (other.role == bar.role && Along(other) < Along(bar)) {
            ++number;
        }
    }
    return number;
}

// Where a bar lies: "盤の左端", "3列目と4列目の間" and so on.
QString BarPlace(const ControlDesign& bar) {
    const bool vertical = bar.role == Role::VerticalBar;
    const int k = (BarNumber(bar) - 1) % 4; // 0 and 3 are the edges
    if (k == 0) {
        return vertical ? U("盤の左端") : U("盤の上端");
    }
    if (k == 3) {
        return vertical ? U("盤の右端") : U("盤の下端");
    }
    return U(vertical ? "%1列目と%2列目の間" : "%1行目と%2行目の間").arg(3 * k).arg(3 * k + 1);
}

QString Words(const News& news, const FormState& now) {
    switch (news.kind) {
    case News::Kind::Status:
        return FromUtf8(now.Label3);
    case News::Kind::ProblemNumber:
        return U("問題番号 %1").arg(FromUtf8(now.Text1));
    case News::Kind::Answer:
        return AnswerShown(now) ? U("解答を表示しました") : U("解答を隠しました");
    case News::Kind::Selection:
        return SelectionName(now.Picture2[SelectionTile].picture);
    case News::Kind::Placement:
        return U("%1に%2を置きました")
            .arg(CellPlace(news.cell), KanjiName(now.Picture1[news.cell].picture));
    case News::Kind::Mistakes:
        return U("お手つき%1回").arg(now.MistakeCount);
    }
    return {};
}

} // namespace

QString KanjiOf(Picture picture) {
    const int bank = PictureBank(picture);
    if (bank == 0) {
        return {};
    }
    // The kanji the generator drew into the picture.
    const char32_t kanji = picture_files::BankKanji[bank - 1][PictureIndex(picture)];
    return QString::fromUcs4(&kanji, 1);
}

QString KanjiName(Picture picture) {
    const QString kanji = KanjiOf(picture);
    return kanji.isEmpty() ? kanji : U("%1番の%2").arg(PictureIndex(picture) + 1).arg(kanji);
}

QString AccessibleName(const ControlDesign& c, const Shown& shown) {
    const QString kanji = KanjiName(shown.box.picture);
    switch (c.role) {
    case Role::TextBox:
        // What the box holds follows its name on a braille line: each name has digits of its own
        // there, so that the same number in two boxes still reads differently.
        switch (c.box) {
        case TextBox::ProblemNumber:
            return U("問題番号（1〜100）");
        case TextBox::Mistakes:
            return U("お手つき回数（10回まで）");
        default:
            return U("経過時間");
        }
    case Role::Button:
        switch (c.command) {
        // Every button reads differently in braille with a table that has no kana or kanji:
        // 問題セット as its caption says, the others with Latin letters or digits of their own.
        case Event::Kind::Answer:
            return shown.answerShown ? U("解答を見る（表示 ON）") : U("解答を見る（表示 OFF）");
        case Event::Kind::StepUp:
            return U("問題番号を1つ増やす（100まで）");
        case Event::Kind::StepDown:
            return U("問題番号を1つ減らす（1まで）");
        default:
            return FromUtf8(c.caption);
        }
    case Role::Cell:
        return U("盤 %1：%2").arg(CellPlace(c.index), kanji.isEmpty() ? U("空き") : kanji);
    case Role::Overlay:
        // A hidden overlay holds the answer the player is to find: its kanji is no one's to read.
        // The place comes first, where a cell's name has 盤 first: in braille without kanji the
        // two lines differ in where the digits begin.
        return kanji.isEmpty() || !shown.box.visible
                   ? U("%1の答えの覆い").arg(CellPlace(c.index))
                   : U("%1の答え：%2").arg(CellPlace(c.index), kanji);
    case Role::PaletteTile:
        if (c.index == SelectionTile) {
            return SelectionName(shown.box.picture);
        }
        return U("漢字の札 %1").arg(kanji);
    case Role::VerticalBar:
    case Role::HorizontalBar:
        return U("区切り線 %1").arg(BarNumber(c));
    case Role::Bank1Box:
        return U("問題1の漢字 %1").arg(kanji);
    case Role::Bank2Box:
        return U("問題2の漢字 %1").arg(kanji);
    case Role::BlankBox:
        return U("問題1と2の空白の絵");
    case Role::Cover:
        return U("表紙の絵 Norvane"); // the title the picture shows
    default:
        return FromUtf8(c.caption);
    }
}

QString AccessibleDescription(const ControlDesign& c) {
    switch (c.role) {
    case Role::Button:
        switch (c.command) {
        case Event::Kind::SetUp:
            return U("問題番号の問題を盤に並べ、時間を計り始めます");
        case Event::Kind::Answer:
            return U("答えを盤に重ねて見せる、または隠します");
        default:
            return {}; // the stepper buttons' names say it all
        }
    case Role::Cell:
        return U("選択した漢字をこのマスに置きます");
    case Role::PaletteTile:
        return c.index == SelectionTile ? QString() : U("この漢字を選択します");
    case Role::VerticalBar:
        return U("縦の線：%1").arg(BarPlace(c));
    case Role::HorizontalBar:
        return U("横の線：%1").arg(BarPlace(c));
    default:
        return {};
    }
}

std::vector<News> NewsOf(Operation ran, const FormState& before, const FormState& now,
                         const ControlDesign* focus, bool renamesHeard) {
    // The control whose new name the reader hears, if any.
    const ControlDesign* renamed = renamesHeard ? focus : nullptr;
    std::vector<News> news;
    switch (ran) {
    case Operation::SetUpProblem:
        news.push_back({News::Kind::Status});
        break;
    case Operation::StepUp:
    case Operation::StepDown:
        // Also at the end of the range, where the number stays: the player hears where it is.
        news.push_back({News::Kind::ProblemNumber});
        break;
    case Operation::ToggleAnswer:
        if (renamed == nullptr || renamed->role != Role::Button ||
            renamed->command != Event::Kind::Answer) {
            news.push_back({News::Kind::Answer});
        }
        break;
    case Operation::ClickTile:
        if (now.Picture2[SelectionTile].picture != before.Picture2[SelectionTile].picture &&
            !(renamed != nullptr && renamed->role == Role::PaletteTile &&
              renamed->index == SelectionTile)) {
            news.push_back({News::Kind::Selection});
        }
        break;
    case Operation::ClickCell:
        for (int i = 0; i < CellCount; ++i) {
            const bool heardAsName =
                renamed != nullptr && renamed->role == Role::Cell && renamed->index == i;
            if (now.Picture1[i].picture != before.Picture1[i].picture && !heardAsName) {
                news.push_back({News::Kind::Placement, i});
            }
        }
        if (now.MistakeCount != before.MistakeCount) {
            news.push_back({News::Kind::Mistakes});
        }
        if (now.Label3 != before.Label3) {
            news.push_back({News::Kind::Status});
        }
        break;
    default:
        break; // the clock, a tile pressed, typing: nothing the player did not just do
    }
    return news;
}

QString NewsText(const std::vector<News>& news, const FormState& now) {
    QStringList words;
    for (const News& n : news) {
        words << Words(n, now);
    }
    return words.join(U("　"));
}

} // namespace norvane::ui
