#include "main_window.h"

#include "command_button.h"
#include "fonts.h"
#include "light_theme.h"
#include "picture_box.h"
#include "placement.h"
#include "reader_names.h"
#include "to_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The design rectangle of `c`, in design pixels of the window's client area: a child lies inside
// its parent picture box's one-pixel frame.
QRect InWindow(const FormDesign& design, const ControlDesign& c) {
    const QRect own = ToQRect(c.rect.Pixels());
    if (c.parent == WindowParent) {
        return own;
    }
    const QPoint interior(PictureBox::FrameWidth, PictureBox::FrameWidth);
    return own.translated(
        InWindow(design, design.controls[static_cast<std::size_t>(c.parent)]).topLeft() + interior);
}

} // namespace

MainWindow::MainWindow(Beeper& beeper, QString designFace, QWidget* parent)
    : QWidget(parent), m_beeper(beeper), m_designFace(std::move(designFace)),
      m_announcer(this, [this](const QObject* control) { return RowOf(control); }) {
    KeepLight();
    // The state the design describes, after OpenWindow: the controls are made showing it, so the
    // clock never runs before the first set-up.
    m_state = MakeFormState(DefaultBackground);
    OpenWindow(m_state);
    Build();
    m_shown = m_state;
}

void MainWindow::KeepLight() {
    // One light palette whatever the desktop's colour scheme: the design's "default" colours then
    // mean the same everywhere, its fixed text colours keep the contrast they were chosen for, and
    // the picture boxes' frames (the shadow colour) stay dark on grey cells. The style still draws
    // every control, in its own light colours. Where the desktop's palette is that light one, the
    // window keeps it: the controls then share it instead of each comparing its colours with the
    // window's (about 2 M instructions at start-up).
    const QPalette light = LightPalette(*style());
    if (palette() != light) {
        setPalette(light);
    }
}

void MainWindow::changeEvent(QEvent* event) {
    // A desktop that turns dark while the game runs: the palette Qt hands down is put right again.
    if (event->type() == QEvent::PaletteChange) {
        KeepLight();
    }
    QWidget::changeEvent(event);
}

void MainWindow::Build() {
    const FormDesign& design = Form1Design;
    setObjectName(FromUtf8(design.name));
    setWindowTitle(FromUtf8(design.caption));

    for (std::size_t row = 0; row < design.controls.size(); ++row) {
        const ControlDesign& c = design.controls[row];
        QWidget* parent =
            c.parent == WindowParent
                ? this
                : static_cast<QWidget*>(m_controls[static_cast<std::size_t>(c.parent)]);
        m_controls[row] = CreateControl(c, parent);
    }
    // The fonts before any text, so that each text is laid out once, in its own font.
    LayOut(m_zoom);
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (std::size_t row = 0; row < design.controls.size(); ++row) {
        const ControlDesign& c = design.controls[row];
        Show(*m_controls[row], c, ShownOf(c, m_state), Shown{});
        auto* widget = qobject_cast<QWidget*>(m_controls[row]);
        if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
            tabOrder.emplace_back(c.tabIndex, widget);
        }
    }

    // Where the platform lets a window choose its place, it opens at the design's place, or as
    // near as keeps it wholly in the desktop's free area; where the designed size does not fit
    // there, the form is laid out smaller until it does.
    const QRect frame = ToQRect(design.rect.Pixels());
    PlaceOnScreen(this, frame.topLeft(),
                  [this, client = frame.size()](QMargins margins, const QRect& available) {
                      const qreal zoom = FittingZoom(client, margins, available);
                      if (zoom != m_zoom) {
                          LayOut(zoom);
                      }
                  });

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 1; k < tabOrder.size(); ++k) {
        QWidget::setTabOrder(tabOrder[k - 1].second, tabOrder[k].second);
    }
    if (!tabOrder.empty()) {
        tabOrder.front().second->setFocus(); // Picture1(0)
    }
}

QRect MainWindow::GeometryOf(const ControlDesign& c) const {
    const FormDesign& design = Form1Design;
    const QRect own = Zoomed(InWindow(design, c), m_zoom);
    if (c.parent == WindowParent) {
        return own;
    }
    const ControlDesign& parent = design.controls[static_cast<std::size_t>(c.parent)];
    return own.translated(-Zoomed(InWindow(design, parent), m_zoom).topLeft());
}

void MainWindow::LayOut(qreal zoom) {
    m_zoom = zoom;
    setFixedSize(
        Zoomed(QRect(QPoint(0, 0), ToQRect(Form1Design.rect.Pixels()).size()), zoom).size());
    FontCache fonts(m_designFace, zoom, this);
    FontCache designFonts(m_designFace);
    for (std::size_t row = 0; row < m_controls.size(); ++row) {
        auto* widget = qobject_cast<QWidget*>(m_controls[row]);
        if (widget == nullptr) {
            continue;
        }
        const ControlDesign& c = Form1Design.controls[row];
        widget->setGeometry(GeometryOf(c));
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && zoom != 1) {
            // Its words on the lines they were written for.
            const QString text = label->text();
            widget->setFont(
                FontBreakingAt(text, fonts.Get(c.font), label->contentsRect().width(),
                               LineStarts(text, designFonts.Get(c.font), c.rect.Pixels().width)));
        } else if (!c.font.IsDefault()) {
            widget->setFont(fonts.Get(c.font));
        } else if (c.Kind() != ControlKind::PictureBox) {
            // The desktop's own font, shrunk with the rest; as it is where the form is as designed.
            QFont font;
            if (zoom != 1) {
                font = QApplication::font(widget);
                if (font.pointSizeF() > 0) {
                    font.setPointSizeF(font.pointSizeF() * zoom);
                } else {
                    font.setPixelSize(std::max(1, qRound(font.pixelSize() * zoom)));
                }
            }
            widget->setFont(font);
        }
        if (auto* box = qobject_cast<PictureBox*>(widget)) {
            box->SetZoom(zoom);
        }
    }
}

QObject* MainWindow::CreateControl(const ControlDesign& c, QWidget* parent) {
    const QString name = FromUtf8(ObjectName(c));
    QWidget* widget = nullptr;
    switch (c.Kind()) {
    case ControlKind::PictureBox:
        widget = CreatePictureBox(c, parent);
        break;
    case ControlKind::Label:
        widget = CreateLabel(c, parent);
        break;
    case ControlKind::TextBox:
        widget = CreateTextBox(c, parent);
        break;
    case ControlKind::CommandButton:
        widget = CreateButton(c, parent);
        break;
    case ControlKind::Timer: {
        QTimer* timer = CreateTimer(c);
        timer->setObjectName(name);
        return timer;
    }
    }

    widget->setObjectName(name);
    return widget;
}

PictureBox* MainWindow::CreatePictureBox(const ControlDesign& c, QWidget* parent) {
    auto* box = new PictureBox(c, parent);
    if (const std::optional<Event> press = PressEventOf(c)) {
        connect(box, &PictureBox::Pressed, this, [this, e = *press] { Play(e); });
    }
    if (const std::optional<Event> click = ClickEventOf(c)) {
        connect(box, &PictureBox::Clicked, this, [this, e = *click] { Play(e); });
    }
    if (c.role == Role::Cell) {
        m_cells[static_cast<std::size_t>(c.index)] = box;
    } else if (c.role == Role::PaletteTile) {
        m_tiles[static_cast<std::size_t>(c.index)] = box;
    }
    return box;
}

QLabel* MainWindow::CreateLabel(const ControlDesign& c, QWidget* parent) {
    auto* label = new QLabel(parent);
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
    return label;
}

QLineEdit* MainWindow::CreateTextBox(const ControlDesign& c, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setAlignment(c.alignment == Alignment::Centre ? Qt::AlignCenter : Qt::AlignLeft);
    edit->setAccessibleName(AccessibleName(c, DesignedOf(c)));
    connect(edit, &QLineEdit::textEdited, this, [this, box = c.box](const QString& text) {
        Play(Event::Type(box, text.toStdString()));
    });
    return edit;
}

CommandButton* MainWindow::CreateButton(const ControlDesign& c, QWidget* parent) {
    auto* button = new CommandButton(FromUtf8(c.caption), parent);
    if (c.background) {
        button->SetFace(ToQColor(*c.background));
    }
    button->setAccessibleDescription(AccessibleDescription(c));
    if (const std::optional<Event> click = ClickEventOf(c)) {
        connect(button, &QPushButton::clicked, this, [this, e = *click] { Play(e); });
    }
    return button;
}

QTimer* MainWindow::CreateTimer(const ControlDesign&) {
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer); // a clock: no drift from coarse timer slack
    connect(timer, &QTimer::timeout, this, [this] { Play(Event::TimerPeriod()); });
    return timer;
}

void MainWindow::showEvent(QShowEvent* event) {
    // A window of its own has its QWindow from the first show on; installed again, a filter still
    // sees each event once. Shown inside another widget it has none.
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return PlayKey(*key, m_heldKeys.Press(key->key(), key->isAutoRepeat(), key->timestamp()));
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_heldKeys.Release(key->key(), key->isAutoRepeat(), key->timestamp());
        return false;
    }
    case QEvent::FocusOut:
        // The keyboard went to another window, or a popup: a held key is released there.
        m_heldKeys.Clear();
        return false;
    default:
        return false;
    }
}

bool MainWindow::PlayKey(const QKeyEvent& event, bool newPress) {
    auto* box = qobject_cast<PictureBox*>(QApplication::focusWidget());
    if (box == nullptr || box->window() != this) {
        return false;
    }
    const std::optional<KeyAction> action =
        KeyActionFor(box->Design(), event.key(), event.modifiers());
    if (!action) {
        return false; // not the box's key: the box has it, and the ring shows
    }
    if (newPress || action->events.empty()) {
        // A held digit, Space or Enter plays nothing more: one press, one action, as with the
        // mouse.
        for (const Event& e : action->events) {
            Play(e);
        }
    }
    const std::size_t to = static_cast<std::size_t>(action->focusIndex);
    PictureBox* focus = !action->MovesFocus()             ? box
                        : action->focusRole == Role::Cell ? m_cells[to]
                                                          : m_tiles[to];
    focus->FocusFromKeyboard();
    return true;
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
    const auto& rows = Form1Design.controls;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const Shown now = ShownOf(rows[row], m_state);
        const Shown before = ShownOf(rows[row], m_shown);
        if (now != before) {
            Show(*m_controls[row], rows[row], now, before);
        }
    }
    // Last, after the controls' own events: a reader that is flooded drops what comes first.
    m_announcer.Announce(ran, m_shown, m_state);
    m_shown = m_state;
}

void MainWindow::Show(QObject& control, const ControlDesign& row, const Shown& now,
                      const Shown& before) {
    std::optional<Unheard> unheard;
    if (!row.told) {
        unheard.emplace();
    }
    switch (row.Kind()) {
    case ControlKind::PictureBox: {
        auto& box = static_cast<PictureBox&>(control);
        // Hidden before it takes a picture and shown after: an answer overlay never names a kanji
        // while the player cannot see it.
        if (!now.box.visible && before.box.visible) {
            box.setVisible(false);
        }
        if (now.box.colour != before.box.colour) {
            box.SetBackground(ToQColor(now.box.colour));
        }
        if (now.box.picture != before.box.picture) {
            box.SetPicture(now.box.picture);
        }
        if (now.box.visible && !before.box.visible) {
            box.setVisible(true);
        }
        break;
    }
    case ControlKind::TextBox:
        if (now.text != before.text) {
            ShowText(static_cast<QLineEdit&>(control), now.text);
        }
        break;
    case ControlKind::Label:
        if (now.text != before.text) {
            static_cast<QLabel&>(control).setText(FromUtf8(now.text));
        }
        break;
    case ControlKind::Timer:
        // QTimer fires continuously at interval 0, so 0 must stop it. An unchanged interval leaves
        // the running period alone.
        if (now.interval != before.interval) {
            auto& timer = static_cast<QTimer&>(control);
            if (now.interval == 0) {
                timer.stop();
            } else {
                timer.start(static_cast<int>(now.interval));
            }
        }
        break;
    case ControlKind::CommandButton:
        // Its caption is the design's; its name may tell what it shows.
        static_cast<QWidget&>(control).setAccessibleName(AccessibleName(row, now));
        break;
    }
}

// Only a new text is written: setText would move the caret to the end and drop the selection and
// the undo history of a box the player is editing.
void MainWindow::ShowText(QLineEdit& box, std::string_view text) {
    const QString shown = FromUtf8(text);
    if (box.text() != shown) {
        box.setText(shown);
    }
}

const ControlDesign* MainWindow::RowOf(const QObject* control) const {
    const auto found = std::find(m_controls.begin(), m_controls.end(), control);
    return found == m_controls.end()
               ? nullptr
               : &Form1Design.controls[static_cast<std::size_t>(found - m_controls.begin())];
}

} // namespace norvane::ui
