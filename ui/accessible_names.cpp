/*
 * Turns the controls' designs and the pictures they show into Japanese accessible names and hints,
 * and gives them to assistive technology through a factory that Qt asks for picture boxes. The
 * picture box interface builds its name and description at every query from the box's current
 * design and picture, so nothing is cached. Announcer compares the form state before and after an
 * event through NewsOf, writes any news into the focused control's description, and gives that
 * control its own description back once the focus moves.
 */
#include "accessible_names.h"

#include "picture_box.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QStringList>
#include <array>

namespace norvane::ui {
namespace {

// Indexed by PictureIndex, so a picture of bank 1 or 2 must have an index from 0 to 8.
constexpr std::array<const char*, 9> Bank1Kanji = {"學", "而", "時", "習", "之",
                                                   "不", "亦", "説", "乎"};
constexpr std::array<const char*, 9> Bank2Kanji = {"温", "故", "而", "知", "新",
                                                   "可", "以", "爲", "師"};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "3行目 5列目" for cell 22.
QString CellPlace(int i) {
    // Cells are numbered row by row from 0 on a board nine cells wide; the row and column spoken
    // are one-based.
    return U("%1行目 %2列目").arg(i / 9 + 1).arg(i % 9 + 1);
}

} // namespace

QString KanjiOf(Picture picture) {
    // Any bank other than 1 or 2 gives the empty string, which the callers below read as no kanji.
    switch (PictureBank(picture)) {
    case 1:
        return U(Bank1Kanji[PictureIndex(picture)]);
    case 2:
        return U(Bank2Kanji[PictureIndex(picture)]);
    default:
        return {};
    }
}

QString AccessibleName(const ControlDesign& c, Picture picture) {
    const QString kanji = KanjiOf(picture);
    switch (c.role) {
    case Role::TextBox:
        // Boxes 1 and 2 have names of their own; every other text box number falls to the last
        // name.
        return c.box == 1 ? U("問題番号") : c.box == 2 ? U("お手つき回数") : U("経過時間");
    case Role::Cell:
        // An empty cell is named as empty rather than left with nothing after the colon.
        return U("盤 %1：%2").arg(CellPlace(c.index), kanji.isEmpty() ? U("空き") : kanji);
    case Role::Overlay:
        // Without a kanji the overlay is named as the cover of its cell; with one, as the answer
        // there.
        return kanji.isEmpty() ? U("答えの覆い %1").arg(CellPlace(c.index))
                               : U("答え %1：%2").arg(CellPlace(c.index), kanji);
    case Role::PaletteTile:
        // The selection tile reports the current choice, with a word for none; every other tile
        // names its kanji.
        if (c.index == SelectionTile) {
            return U("選択した漢字：%1").arg(kanji.isEmpty() ? U("なし") : kanji);
        }
        return U("漢字の札 %1").arg(kanji);
    case Role::VerticalBar:
        return U("縦の区切り線");
    case Role::HorizontalBar:
        return U("横の区切り線");
    case Role::Bank1Box:
        return U("問題1の漢字 %1").arg(kanji);
    case Role::Bank2Box:
        return U("問題2の漢字 %1").arg(kanji);
    case Role::BlankBox:
        return U("空白の絵");
    case Role::Cover:
        return U("表紙の絵");
    default:
        // Controls without a role of their own use their design caption; its size is passed, so
        // the caption needs no terminating null.
        return QString::fromUtf8(c.caption.data(), static_cast<qsizetype>(c.caption.size()));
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
        case Event::Kind::StepUp:
            return U("問題番号を１つ増やします");
        case Event::Kind::StepDown:
            return U("問題番号を１つ減らします");
        default:
            return {};
        }
    case Role::Cell:
        return U("選択した漢字をこのマスに置きます");
    case Role::PaletteTile:
        // The selection display only shows the choice, so it gets no hint.
        return c.index == SelectionTile ? QString() : U("この漢字を選択します");
    default:
        return {};
    }
}

namespace {

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    // Name and description are worked out at each query, so they follow the picture the box shows
    // at that moment.
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const PictureBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            return AccessibleName(box->Design(), box->Kanji());
        case QAccessible::Description:
            // Set on the widget only while it carries news (see Announcer).
            return box->accessibleDescription().isEmpty() ? AccessibleDescription(box->Design())
                                                          : box->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* PictureBoxFactory(const QString& className, QObject* object) {
    // Only an object whose class name equals PictureBox's gets this interface; returning null for
    // every other class leaves it to Qt.
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // The flag keeps repeated calls from installing the factory twice.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(PictureBoxFactory);
    }
}

QString NewsOf(const FormState& before, const FormState& now) {
    QStringList news;
    // Only the selection tile's picture counts; other tiles changing make no news.
    if (now.Picture2[SelectionTile].picture != before.Picture2[SelectionTile].picture) {
        const QString kanji = KanjiOf(now.Picture2[SelectionTile].picture);
        news << U("選択した漢字：%1").arg(kanji.isEmpty() ? U("なし") : kanji);
    }
    // A value that changes to empty is not spoken.
    if (now.Text2 != before.Text2 && !now.Text2.empty()) {
        news << U("お手つき%1回").arg(QString::fromStdString(now.Text2));
    }
    if (now.Label3 != before.Label3 && !now.Label3.empty()) {
        news << QString::fromStdString(now.Label3);
    }
    // Items are joined with a full-width space; with no items the result is empty, which Announce
    // treats as no news.
    return news.join(U("　"));
}

Announcer::Announcer(QWidget* window) : QObject(window), m_window(window) {
    // Any focus change hands the current holder its own description back.
    connect(qApp, &QApplication::focusChanged, this, &Announcer::GiveBack);
}

void Announcer::Announce(const FormState& before, const FormState& now) {
    // Every event and every tick passes here: nothing is worked out while no reader listens.
    if (!QAccessible::isActive()) {
        return;
    }
    const QString news = NewsOf(before, now);
    if (news.isEmpty()) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // News goes only to a control inside this window.
    if (focus == nullptr || focus->window() != m_window) {
        return;
    }
    // Only on the first news for a control is its own description kept; later news for the same
    // control must not overwrite that copy, or the news would be what it gets back.
    if (focus != m_holder) {
        GiveBack();
        m_holder = focus;
        m_ownDescription = focus->accessibleDescription();
    }
    if (focus->accessibleDescription() == news) {
        // The same news again (a second completion message): Qt sends no event for an unchanged
        // description, so send it here.
        QAccessibleEvent event(focus, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        // A changed description makes Qt send the description-change event itself.
        focus->setAccessibleDescription(news);
    }
}

void Announcer::GiveBack() {
    // The QPointer is null once the holder is destroyed, and then nothing is restored.
    if (m_holder != nullptr) {
        m_holder->setAccessibleDescription(m_ownDescription);
    }
    m_holder = nullptr;
}

} // namespace norvane::ui
