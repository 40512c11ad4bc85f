#include "main_window.h"

#include "command_button.h"
#include "form_layout.h"
#include "light_theme.h"
#include "picture_box.h"
#include "placement.h"
#include "reader_names.h"
#include "to_qt.h"

#include <QApplication>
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

} // namespace

MainWindow::MainWindow(Beeper& beeper, Access& access, QString designFace, QWidget* parent)
    : QWidget(parent), m_beeper(beeper), m_designFace(std::move(designFace)),
      m_announcer(access.Serve(*this, [this](const QObject* control) { return RowOf(control); })) {
    KeepLight(*this);
    // The state the design describes, after OpenWindow: the controls are made showing it, so the
    // clock never runs before the first set-up.
    m_state = MakeFormState(DefaultBackground);
    OpenWindow(m_state);
    Build();
    m_shown = m_state;
    new KeyDoor(
        this, [this](const Event& e) { Play(e); },
        [this](Role role, int index) { return BoxAt(role, index); });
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
                      } else if (size() != minimumSize()) {
                          // Come onto a screen of another scale, the window keeps its size in
                          // device pixels, which is another size in logical ones: the form's
                          // own size is asked for again.
                          resize(minimumSize());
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

void MainWindow::LayOut(qreal zoom) {
    m_zoom = zoom;
    setFixedSize(ClientSize(Form1Design, zoom));
    ui::LayOut(Form1Design, zoom, m_controls, m_designFace, this);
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
    if (const QString hint = AccessibleDescription(c); !hint.isEmpty()) {
        box->setAccessibleDescription(hint);
    }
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
    m_announcer->Announce(ran, m_shown, m_state);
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
            Announcer::Renamed(box); // its name follows the picture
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

PictureBox* MainWindow::BoxAt(Role role, int index) const {
    const auto i = static_cast<std::size_t>(index);
    if (role == Role::Cell && i < m_cells.size()) {
        return m_cells[i];
    }
    if (role == Role::PaletteTile && i < m_tiles.size()) {
        return m_tiles[i];
    }
    return nullptr;
}

const ControlDesign* MainWindow::RowOf(const QObject* control) const {
    const auto found = std::find(m_controls.begin(), m_controls.end(), control);
    return found == m_controls.end()
               ? nullptr
               : &Form1Design.controls[static_cast<std::size_t>(found - m_controls.begin())];
}

} // namespace norvane::ui
