// The game window "Form1". It is built from the constant design, owns the one FormState of the
// game, plays each event through the rules' router and shows what changed. It holds no game rules
// of its own.
#pragma once

#include "access.h"
#include "beeper.h"
#include "binding.h"
#include "form_design.h"
#include "keyboard.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QTimer;

namespace norvane::ui {

class CommandButton;
class PictureBox;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Builds the window and runs OpenWindow; the caller shows it. `beeper` and `access` must
    // outlive it. The design fonts are set in `designFace` (RegisterDesignFace's, see fonts.h).
    MainWindow(Beeper& beeper, Access& access, QString designFace, QWidget* parent = nullptr);

    const FormState& State() const { return m_state; }

private:
    // Creates every control of the design, lays them out as designed, and shows the state.
    void Build();
    QObject* CreateControl(const ControlDesign& c, QWidget* parent);
    // Lays the form out at `zoom` (form_layout.h), the window's client size with it.
    void LayOut(qreal zoom);
    PictureBox* CreatePictureBox(const ControlDesign& c, QWidget* parent);
    QLabel* CreateLabel(const ControlDesign& c, QWidget* parent);
    QLineEdit* CreateTextBox(const ControlDesign& c, QWidget* parent);
    CommandButton* CreateButton(const ControlDesign& c, QWidget* parent);
    QTimer* CreateTimer(const ControlDesign& c);
    // The board cell or palette element `index` (Role::Cell or Role::PaletteTile), where the
    // keyboard moves the focus; null for anything else.
    PictureBox* BoxAt(Role role, int index) const;

    // Plays one event through the rules, shows what it changed, then sounds its beeps in order.
    void Play(const Event& event);
    // Brings up to date the controls whose fields differ from the state shown last, then tells a
    // screen reader what the operation `ran` changed.
    void Render(Operation ran);
    // Makes `control` (the control of `row`) show `now` instead of `before`, and tells a screen
    // reader of it where the design says it is told (ControlDesign::told).
    void Show(QObject& control, const ControlDesign& row, const Shown& now, const Shown& before);
    static void ShowText(QLineEdit& box, std::string_view text);
    // The design row of one of the window's controls, or null.
    const ControlDesign* RowOf(const QObject* control) const;

    Beeper& m_beeper;
    QString m_designFace;
    FormState m_state;
    FormState m_shown; // the state the controls show
    qreal m_zoom = 1;  // the form's size against the design (1: as designed)

    std::array<QObject*, ControlCount> m_controls{}; // by design row
    // Where the keyboard moves the focus.
    std::array<PictureBox*, CellCount> m_cells{};
    std::array<PictureBox*, PaletteCount> m_tiles{};
    // After the controls: it goes before them, and before the window's last focus moves.
    std::unique_ptr<Announcer> m_announcer; // what readers are told (access.h)
};

} // namespace norvane::ui
