// The game window "Form1". It is built from the constant design, owns the one FormState of the
// game, turns each event into exactly one operation of the rules and shows what changed. It holds
// no game rules of its own.
#pragma once

#include "beeper.h"
#include "form_design.h"
#include "norvane/form_state.h"
#include "norvane/rules.h"

#include <QImage>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QTimer;

namespace norvane::ui {

class FontCache;
class PictureBox;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Builds the window and runs OpenWindow; the caller shows it. `beeper` must outlive it.
    explicit MainWindow(Beeper& beeper, QWidget* parent = nullptr);

    const FormState& State() const { return m_state; }

private:
    void Build(const FormDesign& design);
    QWidget* CreateControl(const ControlDesign& c, QWidget* parent, FontCache& fonts);
    void CreatePictureBox(const ControlDesign& c, PictureBox* box);

    // Runs one operation of the rules, sounds its beeps in order, then shows what it changed.
    template <class Operation> void Run(Operation operation);
    // Brings up to date the controls whose fields differ from the state shown last.
    void Render();
    void PrepareStatusGlyphs();
    void RenderBox(PictureBox* box, const BoxState& now, const BoxState& before);
    void OnTextEdited(std::string FormState::*field, const QString& text);

    QColor ToQColor(Colour colour) const;
    static const QImage& ImageOf(Picture picture);

    Beeper& m_beeper;
    FormState m_state;
    FormState m_shown; // the state the controls show

    std::array<PictureBox*, CellCount> m_cells{};
    std::array<PictureBox*, CellCount> m_overlays{};
    std::array<PictureBox*, 10> m_tiles{};
    std::array<PictureBox*, 4> m_verticalBars{};
    std::array<PictureBox*, 4> m_horizontalBars{};
    std::array<PictureBox*, 9> m_bank1{};
    std::array<PictureBox*, 9> m_bank2{};
    PictureBox* m_blank = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QLabel* m_label3 = nullptr;
    bool m_statusGlyphsPrepared = false;
    QTimer* m_timer = nullptr;
};

} // namespace norvane::ui
