// The game window "Form1". It is built from the constant design, owns the one FormState of the
// game, plays each event through the rules' router and shows what changed. It holds no game rules
// of its own.
#pragma once

#include "beeper.h"
#include "binding.h"
#include "form_design.h"
#include "keyboard.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <QWidget>
#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;

namespace norvane::ui {

class Announcer;
class CommandButton;
class FontCache;
class PictureBox;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Builds the window and runs OpenWindow; the caller shows it. `beeper` must outlive it.
    explicit MainWindow(Beeper& beeper, QWidget* parent = nullptr);
    ~MainWindow() override;

    const FormState& State() const { return m_state; }

private:
    // Creates every control of the design, showing the state.
    void Build();
    QObject* CreateControl(const ControlDesign& c, QWidget* parent, FontCache& fonts);
    // Lays the form out at `zoom` (see placement.h): the window's client size, every control's
    // rectangle and font, and the density the picture boxes draw their pictures for.
    void LayOut(qreal zoom);
    // The rectangle of the control `c` at the current zoom, in its parent's coordinates.
    QRect GeometryOf(const ControlDesign& c) const;
    PictureBox* CreatePictureBox(const ControlDesign& c, QWidget* parent);
    QLabel* CreateLabel(const ControlDesign& c, QWidget* parent);
    QLineEdit* CreateTextBox(const ControlDesign& c, QWidget* parent);
    CommandButton* CreateButton(const ControlDesign& c, QWidget* parent);
    QTimer* CreateTimer(const ControlDesign& c);
    // Plays what a key does on `box` (see keyboard.h); a key that is not the box's goes on. A held
    // digit, Space or Enter plays once; a held arrow moves on.
    void PlayKey(const PictureBox& box, QKeyEvent* event);
    // The releases of the keys played on the boxes: those the boxes and buttons pass on to the
    // window, and those a text box sees when the focus moved there while a key was held.
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Plays one event through the rules, shows what it changed, then sounds its beeps in order.
    void Play(const Event& event);
    // Brings up to date the controls whose fields differ from the state shown last, then tells a
    // screen reader what the operation `ran` changed.
    void Render(Operation ran);
    // Makes `control` (the control of `row`) show `now` instead of `before`.
    void Show(QObject& control, const ControlDesign& row, const Shown& now, const Shown& before);
    // `quiet`: without telling assistive technology (see Announcer::WriteQuietly).
    static void ShowText(QLineEdit& box, std::string_view text, bool quiet);

    QColor ToQColor(Colour colour) const;

    Beeper& m_beeper;
    FormState m_state;
    FormState m_shown; // the state the controls show
    qreal m_zoom = 1;  // the form's size against the design (1: as designed)

    std::array<QObject*, ControlCount> m_controls{}; // by design row
    // Where the keyboard moves the focus.
    std::array<PictureBox*, CellCount> m_cells{};
    std::array<PictureBox*, 10> m_tiles{};
    Announcer* m_announcer = nullptr;
    HeldKeys m_heldKeys;
    // Watches the application's focus for HeldKeys. Cut before the members go: the controls
    // that QWidget deletes later still move the focus as they go.
    QMetaObject::Connection m_focusWatch;
};

} // namespace norvane::ui
