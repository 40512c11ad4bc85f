#include "main_window.h"

#include "accessible_names.h"
#include "command_button.h"
#include "fonts.h"
#include "light_theme.h"
#include "norvane/assets.h"
#include "picture_box.h"
#include "placement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToPixels(const TwipRect& r) {
    return {r.left / TwipsPerPixel, r.top / TwipsPerPixel, r.width / TwipsPerPixel,
            r.height / TwipsPerPixel};
}

} // namespace

MainWindow::MainWindow(Beeper& beeper, QWidget* parent) : QWidget(parent), m_beeper(beeper) {
    InstallAccessibility();
    m_announcer = new Announcer(this);
    // One light palette whatever the desktop's colour scheme: the design's "default" colours then
    // mean the same everywhere, its fixed text colours keep the contrast they were chosen for, and
    // the picture boxes' frames (the shadow colour) stay dark on grey cells. The style still draws
    // every control, in its own light colours.
    setPalette(LightPalette(*style()));
    Build(Form1Design);
    // A key held while the keyboard goes to another window or a popup is released there.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || now->window() != this) {
            m_heldKeys.Clear();
        }
    });
    // The controls were created showing the design, which is the state MakeFormState describes.
    m_state = MakeFormState(DefaultBackground);
    m_shown = m_state;
    OpenWindow(m_state);
    Render(Operation::OpenWindow);
}

MainWindow::~MainWindow() {
    disconnect(m_focusWatch);
}

void MainWindow::Build(const FormDesign& design) {
    setObjectName(FromUtf8(design.name));
    setWindowTitle(FromUtf8(design.caption));
    // The design's size is the client area, so that every control shows in full whatever the
    // title bar and frame take. Where the platform lets a window choose its place, it opens there,
    // or as near as keeps it wholly on the screen.
    const QRect frame = ToPixels(design.rect);
    setFixedSize(frame.size());
    PlaceOnScreen(this, frame.topLeft());

    // Created from the bottom of the stacking order up: Qt stacks a later sibling over an earlier
    // one, and an overlay's cell (the row after it) exists before the overlay.
    FontCache fonts;
    std::array<QWidget*, ControlCount> widgets{};
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (int row = ControlCount - 1; row >= 0; --row) {
        const ControlDesign& c = design.controls[row];
        QWidget* parent = c.parent == WindowParent ? this : widgets[c.parent];
        widgets[row] = CreateControl(c, parent, fonts);
        if (widgets[row] != nullptr && widgets[row]->focusPolicy() != Qt::NoFocus) {
            tabOrder.emplace_back(c.tabIndex, widgets[row]);
        }
    }

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 1; k < tabOrder.size(); ++k) {
        QWidget::setTabOrder(tabOrder[k - 1].second, tabOrder[k].second);
    }
    if (!tabOrder.empty()) {
        tabOrder.front().second->setFocus(); // Picture1(0)
    }
}

QWidget* MainWindow::CreateControl(const ControlDesign& c, QWidget* parent, FontCache& fonts) {
    const QString name = c.index == NoIndex
                             ? FromUtf8(c.name)
                             : QStringLiteral("%1(%2)").arg(FromUtf8(c.name)).arg(c.index);
    QRect geometry = ToPixels(c.rect);
    if (auto* box = qobject_cast<PictureBox*>(parent)) {
        geometry.translate(box->Interior().topLeft());
    }

    QWidget* widget = nullptr;
    switch (c.kind) {
    case ControlKind::PictureBox: {
        auto* box = new PictureBox(c, parent);
        BindPictureBox(c, box);
        widget = box;
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(FromUtf8(c.caption), parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment((c.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setAutoFillBackground(true); // opaque
        QPalette pal = label->palette();
        if (c.background) {
            pal.setColor(QPalette::Window, ToQColor(*c.background));
        }
        if (c.textColour) {
            pal.setColor(QPalette::WindowText, ToQColor(*c.textColour));
        }
        label->setPalette(pal);
        if (c.role == Role::Status) {
            m_status = label;
        }
        widget = label;
        break;
    }
    case ControlKind::TextBox: {
        // The font before the text, so that the text is laid out once, in its own font.
        auto* edit = new QLineEdit(parent);
        if (!c.font.IsDefault()) {
            edit->setFont(fonts.Get(c.font));
        }
        edit->setText(FromUtf8(c.caption));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setAlignment(c.alignment == Alignment::Centre ? Qt::AlignCenter : Qt::AlignLeft);
        edit->setAccessibleName(AccessibleName(c, Picture::Empty));
        m_texts[c.box - 1] = edit;
        edit->installEventFilter(this); // a text box keeps the keys' releases to itself
        connect(edit, &QLineEdit::textEdited, this, [this, box = c.box](const QString& text) {
            Play(Event::Type(box, text.toStdString()));
        });
        widget = edit;
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = new CommandButton(FromUtf8(c.caption), parent);
        if (c.background) {
            button->SetFace(ToQColor(*c.background));
        }
        button->setAccessibleName(AccessibleName(c, Picture::Empty));
        button->setAccessibleDescription(AccessibleDescription(c));
        if (c.command == Event::Kind::Answer) {
            m_announcer->SetAnswerButton(button);
        }
        connect(button, &QPushButton::clicked, this,
                [this, command = c.command] { Play(Event{command}); });
        widget = button;
        break;
    }
    case ControlKind::Timer:
        m_timer = new QTimer(this);
        m_timer->setObjectName(name);
        m_timer->setTimerType(Qt::PreciseTimer); // a clock: no drift from coarse timer slack
        connect(m_timer, &QTimer::timeout, this, [this] { Play(Event::TimerPeriod()); });
        if (c.interval > 0) {
            m_timer->start(static_cast<int>(c.interval));
        }
        return nullptr;
    }

    widget->setObjectName(name);
    widget->setGeometry(geometry);
    if (!c.font.IsDefault() && c.kind != ControlKind::TextBox) {
        widget->setFont(fonts.Get(c.font));
    }
    if (!c.visible) {
        widget->hide();
    }
    return widget;
}

void MainWindow::BindPictureBox(const ControlDesign& c, PictureBox* box) {
    box->SetBackground(ToQColor(c.background.value_or(DefaultBackground)));
    if (c.role == Role::Cover) {
        box->SetPicture(assets::CoverImage(), Picture::Empty);
    } else {
        box->SetPicture(ImageOf(c.picture), c.picture);
    }

    const int i = c.index;
    switch (c.role) {
    case Role::Cell:
        m_cells[i] = box;
        connect(box, &PictureBox::Clicked, this,
                [this](int cell) { Play(Event::ClickCell(cell)); });
        BindKeys(box);
        break;
    case Role::Overlay:
        m_overlays[i] = box;
        BindKeys(box);
        break;
    case Role::PaletteTile:
        m_tiles[i] = box;
        connect(box, &PictureBox::Pressed, this, [this](int t) { Play(Event::PressTile(t)); });
        connect(box, &PictureBox::Clicked, this, [this](int t) { Play(Event::ClickTile(t)); });
        BindKeys(box);
        break;
    case Role::VerticalBar:
        m_verticalBars[i] = box;
        break;
    case Role::HorizontalBar:
        m_horizontalBars[i] = box;
        break;
    case Role::Bank1Box:
        m_bank1[i] = box;
        break;
    case Role::Bank2Box:
        m_bank2[i] = box;
        break;
    case Role::BlankBox:
        m_blank = box;
        break;
    default:
        break;
    }
}

void MainWindow::BindKeys(PictureBox* box) {
    connect(box, &PictureBox::KeyPressed, this,
            [this, box](QKeyEvent* event) { PlayKey(*box, event); });
}

void MainWindow::PlayKey(const PictureBox& box, QKeyEvent* event) {
    const bool newPress = m_heldKeys.Press(event->key(), event->isAutoRepeat(), event->timestamp());
    const std::optional<KeyAction> action =
        KeyActionFor(box.Design(), event->key(), event->modifiers());
    if (!action) {
        return; // not the box's key: it goes on to the window
    }
    event->accept();
    if (!newPress && !action->events.empty()) {
        return; // a held digit, Space or Enter: one press, one action, as with the mouse
    }
    for (const Event& e : action->events) {
        Play(e);
    }
    if (action->MovesFocus()) {
        const std::size_t to = static_cast<std::size_t>(action->focusIndex);
        (action->focusRole == Role::Cell ? m_cells[to] : m_tiles[to])->FocusFromKeyboard();
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    m_heldKeys.Release(event->key(), event->isAutoRepeat(), event->timestamp());
    QWidget::keyReleaseEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_heldKeys.Release(key->key(), key->isAutoRepeat(), key->timestamp());
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::Play(const Event& event) {
    const Outcome outcome = Apply(m_state, event);
    if (outcome.ran == Operation::Typing) {
        // The box already shows what was typed; only the state had to follow.
        m_shown.Text1 = m_state.Text1;
        m_shown.Text2 = m_state.Text2;
        m_shown.Text3 = m_state.Text3;
        return;
    }
    Render(outcome.ran);
    if (!outcome.beeps.empty()) {
        // What the event changed reaches the screen before the beep sounds.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    }
    for (const Beep beep : outcome.beeps) {
        m_beeper.Sound(beep);
    }
}

void MainWindow::Render(Operation ran) {
    const FormState& now = m_state;
    const FormState& before = m_shown;
    for (int i = 0; i < CellCount; ++i) {
        RenderBox(m_cells[i], now.Picture1[i], before.Picture1[i]);
        RenderBox(m_overlays[i], now.Picture3[i], before.Picture3[i]);
    }
    for (std::size_t t = 0; t < m_tiles.size(); ++t) {
        RenderBox(m_tiles[t], now.Picture2[t], before.Picture2[t]);
    }
    for (std::size_t j = 0; j < 4; ++j) {
        if (now.Picture5[j] != before.Picture5[j]) {
            m_verticalBars[j]->SetBackground(ToQColor(now.Picture5[j]));
        }
        if (now.Picture6[j] != before.Picture6[j]) {
            m_horizontalBars[j]->SetBackground(ToQColor(now.Picture6[j]));
        }
    }
    for (std::size_t k = 0; k < 9; ++k) {
        if (now.Picture7[k] != before.Picture7[k]) {
            m_bank1[k]->SetPicture(ImageOf(now.Picture7[k]), now.Picture7[k]);
        }
        if (now.Picture8[k] != before.Picture8[k]) {
            m_bank2[k]->SetPicture(ImageOf(now.Picture8[k]), now.Picture8[k]);
        }
    }
    if (now.Picture9 != before.Picture9) {
        m_blank->SetPicture(ImageOf(now.Picture9), now.Picture9);
    }

    constexpr std::array<std::string FormState::*, 3> texts = {&FormState::Text1, &FormState::Text2,
                                                               &FormState::Text3};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (now.*texts[k] != before.*texts[k]) {
            // The clock's box is shown, not read out.
            ShowText(m_texts[k], now.*texts[k], texts[k] == &FormState::Text3);
        }
    }
    if (now.Label3 != before.Label3) {
        m_status->setText(QString::fromStdString(now.Label3));
    }

    // QTimer fires continuously at interval 0, so 0 must stop it. An unchanged interval leaves the
    // running period alone.
    if (now.Interval != before.Interval) {
        if (now.Interval == 0) {
            m_timer->stop();
        } else {
            m_timer->start(static_cast<int>(now.Interval));
        }
    }
    // Last, after the controls' own events: a reader that is flooded drops what comes first.
    m_announcer->Announce(ran, before, now);
    m_shown = m_state;
}

// Only a new text is written: setText would move the caret to the end and drop the selection and
// the undo history of a box the player is editing.
void MainWindow::ShowText(QLineEdit* box, const std::string& text, bool quiet) {
    const QString shown = QString::fromStdString(text);
    if (box->text() != shown) {
        if (quiet) {
            Announcer::WriteQuietly(box, shown);
        } else {
            box->setText(shown);
        }
    }
}

void MainWindow::RenderBox(PictureBox* box, const BoxState& now, const BoxState& before) {
    // Hidden before it takes a picture and shown after: an answer overlay never names a kanji to
    // a screen reader while the player cannot see it.
    if (!now.visible && before.visible) {
        box->setVisible(false);
    }
    if (now.colour != before.colour) {
        box->SetBackground(ToQColor(now.colour));
    }
    if (now.picture != before.picture) {
        box->SetPicture(ImageOf(now.picture), now.picture);
    }
    if (now.visible && !before.visible) {
        box->setVisible(true);
    }
}

QColor MainWindow::ToQColor(Colour colour) const {
    if (colour == DefaultBackground) {
        return {}; // the palette's standard background
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The images are the program's own read-only data, shared by every box that shows them; the
// empty picture is the null image.
const QImage& MainWindow::ImageOf(Picture picture) {
    return assets::KanjiImage(PictureBank(picture), PictureIndex(picture));
}

} // namespace norvane::ui
