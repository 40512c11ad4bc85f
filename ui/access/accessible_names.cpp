#include "accessible_names.h"

#include "norvane/picture_files.h"
#include "picture_box.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace norvane::ui {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "3行目 5列目" for cell 22.
QString CellPlace(int i) {
    return U("%1行目 %2列目").arg(i / 9 + 1).arg(i % 9 + 1);
}

// Whether the overlays show the answer (before the first set-up they show nothing).
bool AnswerShown(const FormState& s) {
    return s.Picture3[0].visible && s.Picture3[0].picture != Picture::Empty;
}

QString AnswerNews(bool shown) {
    return shown ? U("解答を表示しました") : U("解答を隠しました");
}

QString PlacementNews(int cell, Picture kanji) {
    return U("%1に%2を置きました").arg(CellPlace(cell), KanjiOf(kanji));
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

QString AnswerButtonName(bool answerShown) {
    return answerShown ? U("解答を見る（解答を表示中）") : U("解答を見る（解答は隠れています）");
}

QString AccessibleName(const ControlDesign& c, Picture picture, bool shown) {
    const QString kanji = KanjiOf(picture);
    switch (c.role) {
    case Role::TextBox:
        return c.box == 1 ? U("問題番号") : c.box == 2 ? U("お手つき回数") : U("経過時間");
    case Role::Button:
        switch (c.command) {
        case Event::Kind::Answer:
            return AnswerButtonName(false);
        case Event::Kind::StepUp:
            return U("問題番号を１つ増やす");
        case Event::Kind::StepDown:
            return U("問題番号を１つ減らす");
        default:
            return FromUtf8(c.caption);
        }
    case Role::Cell:
        return U("盤 %1：%2").arg(CellPlace(c.index), kanji.isEmpty() ? U("空き") : kanji);
    case Role::Overlay:
        // A hidden overlay holds the answer the player is to find: its kanji is no one's to read.
        return kanji.isEmpty() || !shown ? U("答えの覆い %1").arg(CellPlace(c.index))
                                         : U("答え %1：%2").arg(CellPlace(c.index), kanji);
    case Role::PaletteTile:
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
    default:
        return {};
    }
}

namespace {

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const PictureBox*>(widget());
        const ControlDesign& design = box->Design();
        switch (t) {
        case QAccessible::Name:
            return AccessibleName(design, box->PictureName(), !box->isHidden());
        case QAccessible::Description: {
            // A hint is heard once: after the player has been on a cell (or a tile) it is left out.
            const Announcer* announcer = Announcer::Of(box);
            if (announcer != nullptr && announcer->HintHeard(design.role)) {
                return {};
            }
            return AccessibleDescription(design);
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// The control that carries the news before Qt 6.8: a plain widget under this name, which draws
// nothing, takes no input and has no size.
constexpr QLatin1StringView NoticeName("Notice");

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    }
    if (className == QLatin1String("QWidget") && object->objectName() == NoticeName) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

// Every event the window's controls raise passes here before it goes on to what was there before
// (the platform's bridge, or a test's recorder); a few are kept back.
QAccessible::UpdateHandler g_nextHandler = nullptr;
const QObject* g_quietBox = nullptr; // a text box the window writes quietly

bool IsOverlay(const QObject* object) {
    const auto* box = qobject_cast<const PictureBox*>(object);
    return box != nullptr && box->Design().role == Role::Overlay;
}

void PassOn(QAccessibleEvent* event) {
    // The 81 answer overlays are shown and hidden together: told one by one, they keep a reader
    // busy for seconds before it speaks the news that says the same (and the answer button's
    // name says it too). A reader asks a focused overlay for its state itself.
    if ((event->type() == QAccessible::ObjectShow || event->type() == QAccessible::ObjectHide) &&
        IsOverlay(event->object())) {
        return;
    }
    // What the window writes quietly into a text box.
    if (g_quietBox != nullptr && event->object() == g_quietBox) {
        switch (event->type()) {
        case QAccessible::TextUpdated:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged:
            return;
        default:
            break;
        }
    }
    // No handler means the platform's bridge, which only updateAccessibility reaches.
    QAccessible::installUpdateHandler(g_nextHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOn);
}

bool IsOnTheBoard(const QWidget* widget, Role role) {
    const auto* box = qobject_cast<const PictureBox*>(widget);
    return box != nullptr && box->Design().role == role &&
           !(role == Role::PaletteTile && box->Design().index == SelectionTile);
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Factory);
        g_nextHandler = QAccessible::installUpdateHandler(PassOn);
    }
}

QStringList NewsOf(Operation ran, const FormState& before, const FormState& now) {
    QStringList news;
    switch (ran) {
    case Operation::SetUpProblem:
        news << QString::fromStdString(now.Label3);
        break;
    case Operation::StepUp:
    case Operation::StepDown:
        // Also at the end of the range, where the number stays: the player hears where it is.
        news << U("問題番号 %1").arg(QString::fromStdString(now.Text1));
        break;
    case Operation::ToggleAnswer:
        news << AnswerNews(AnswerShown(now));
        break;
    case Operation::ClickTile:
        if (now.Picture2[SelectionTile].picture != before.Picture2[SelectionTile].picture) {
            const QString kanji = KanjiOf(now.Picture2[SelectionTile].picture);
            news << U("選択した漢字：%1").arg(kanji.isEmpty() ? U("なし") : kanji);
        }
        break;
    case Operation::ClickCell:
        for (int i = 0; i < CellCount; ++i) {
            if (now.Picture1[i].picture != before.Picture1[i].picture) {
                news << PlacementNews(i, now.Picture1[i].picture);
            }
        }
        if (now.MistakeCount != before.MistakeCount) {
            news << U("お手つき%1回").arg(now.MistakeCount);
        }
        if (now.Label3 != before.Label3) {
            news << QString::fromStdString(now.Label3);
        }
        break;
    default:
        break; // the clock, a tile pressed, typing: nothing the player did not just do
    }
    return news;
}

Announcer::Announcer(QWidget* window) : QObject(window), m_window(window) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* from, QWidget*) { FocusMoved(from); });
}

void Announcer::SetAnswerButton(QPushButton* button) {
    m_answerButton = button;
}

void Announcer::Announce(Operation ran, const FormState& before, const FormState& now) {
    if (m_answerButton != nullptr && AnswerShown(now) != AnswerShown(before)) {
        m_answerButton->setAccessibleName(AnswerButtonName(AnswerShown(now)));
    }
    // Every event and every tick passes here: nothing is worked out while no reader listens.
    if (!QAccessible::isActive()) {
        return;
    }
    QStringList news = NewsOf(ran, before, now);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8 on, readers get the focused control's new name and speak it: news that only
    // says the same again is left out (a kanji placed on the focused cell, the answer shown or
    // hidden from its button).
    const QWidget* focus = QApplication::focusWidget();
    if (const auto* cell = qobject_cast<const PictureBox*>(focus);
        cell != nullptr && cell->Design().role == Role::Cell) {
        const int i = cell->Design().index;
        if (now.Picture1[i].picture != before.Picture1[i].picture) {
            news.removeAll(PlacementNews(i, now.Picture1[i].picture));
        }
    }
    if (focus != nullptr && focus == m_answerButton && ran == Operation::ToggleAnswer) {
        news.removeAll(AnswerNews(AnswerShown(now)));
    }
#endif
    if (!news.isEmpty()) {
        Say(news.join(U("　")));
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

void Announcer::WriteQuietly(QLineEdit* box, const QString& text) {
    g_quietBox = box;
    box->setText(text);
    g_quietBox = nullptr;
}

bool Announcer::HintHeard(Role role) const {
    return role == Role::PaletteTile ? m_tileHintHeard : role == Role::Cell && m_cellHintHeard;
}

const Announcer* Announcer::Of(const QWidget* widget) {
    return widget->window()->findChild<const Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

void Announcer::FocusMoved(QWidget* from) {
    if (from == nullptr || from->window() != m_window) {
        return;
    }
    const Role role = IsOnTheBoard(from, Role::Cell) ? Role::Cell : Role::PaletteTile;
    if (!IsOnTheBoard(from, role) || HintHeard(role)) {
        return;
    }
    (role == Role::Cell ? m_cellHintHeard : m_tileHintHeard) = true;
    if (!QAccessible::isActive()) {
        return;
    }
    // Readers keep what they were told of a control: tell them the hints are gone.
    for (PictureBox* box : m_window->findChildren<PictureBox*>(Qt::FindDirectChildrenOnly)) {
        if (IsOnTheBoard(box, role)) {
            QAccessibleEvent event(box, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace norvane::ui
