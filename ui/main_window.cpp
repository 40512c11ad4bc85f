#include "main_window.h"

#include "accessible_names.h"
#include "baked_caption.h"
#include "command_button.h"
#include "fonts.h"
#include "norvane/assets.h"
#include "picture_box.h"
#include "placement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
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
    Build(Form1Design);
    m_state = InitialState(Form1Design, DefaultBackground);
    m_shown = m_state;
    Run(OpenWindow);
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
        CreatePictureBox(c, box);
        widget = box;
        break;
    }
    case ControlKind::Label: {
        auto* label = new CaptionLabel(FromUtf8(c.caption), parent);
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
        if (c.name == "Label3") {
            m_label3 = label;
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
        std::string FormState::*field = &FormState::Text3;
        if (c.name == "Text1") {
            m_text1 = edit;
            field = &FormState::Text1;
        } else if (c.name == "Text2") {
            m_text2 = edit;
            field = &FormState::Text2;
        } else {
            m_text3 = edit;
        }
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { OnTextEdited(field, text); });
        widget = edit;
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = new CommandButton(FromUtf8(c.caption), parent);
        if (c.background) {
            button->SetFace(ToQColor(*c.background));
        }
        button->setAccessibleName(FromUtf8(c.caption));
        button->setAccessibleDescription(AccessibleDescription(c));
        Beeps (*operation)(FormState&) = c.name == "Command1"   ? SetUpProblem
                                         : c.name == "Command2" ? ToggleAnswer
                                         : c.name == "Command3" ? StepUp
                                                                : StepDown;
        connect(button, &QPushButton::clicked, this, [this, operation] { Run(operation); });
        widget = button;
        break;
    }
    case ControlKind::Timer:
        m_timer = new QTimer(this);
        m_timer->setObjectName(name);
        m_timer->setTimerType(Qt::PreciseTimer); // a clock: no drift from coarse timer slack
        connect(m_timer, &QTimer::timeout, this, [this] { Run(Tick); });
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

void MainWindow::CreatePictureBox(const ControlDesign& c, PictureBox* box) {
    box->SetBackground(ToQColor(c.background.value_or(DefaultBackground)));
    if (c.cover) {
        box->SetPicture(assets::CoverImage(), Picture::Empty);
    } else {
        box->SetPicture(ImageOf(c.picture), c.picture);
    }

    const std::string_view n = c.name;
    const int i = c.index;
    if (n == "Picture1") {
        m_cells[i] = box;
        connect(box, &PictureBox::Clicked, this,
                [this](int cell) { Run([cell](FormState& s) { return ClickCell(s, cell); }); });
    } else if (n == "Picture3") {
        m_overlays[i] = box;
    } else if (n == "Picture2") {
        m_tiles[i] = box;
        connect(box, &PictureBox::Pressed, this,
                [this](int t) { Run([t](FormState& s) { return PressTile(s, t); }); });
        connect(box, &PictureBox::Clicked, this,
                [this](int t) { Run([t](FormState& s) { return ClickTile(s, t); }); });
    } else if (n == "Picture5") {
        m_verticalBars[i] = box;
    } else if (n == "Picture6") {
        m_horizontalBars[i] = box;
    } else if (n == "Picture7") {
        m_bank1[i] = box;
    } else if (n == "Picture8") {
        m_bank2[i] = box;
    } else if (n == "Picture9") {
        m_blank = box;
    }
}

template <class Operation> void MainWindow::Run(Operation operation) {
    const Beeps beeps = operation(m_state);
    Render();
    if (!beeps.empty()) {
        // What the event changed reaches the screen before the beep sounds: the first beep opens
        // the sound system, and the repaint need not wait the milliseconds that takes.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    }
    for (const Beep beep : beeps) {
        m_beeper.Sound(beep);
    }
}

// The click that completes the board shows the completion message, and each mistake a count in
// Text2, whose glyphs nothing has drawn before: laying them out and rendering them would make the
// first such click several times slower than any other. So once the status label has first shown
// a message (at the first set-up, long before a mistake or a complete board), copies of the two
// controls draw what they can show once off screen, every digit included, which leaves the glyphs
// in the fonts' caches.
void MainWindow::PrepareStatusGlyphs() {
    QLabel status;
    status.setFont(m_label3->font());
    status.setWordWrap(m_label3->wordWrap());
    status.setAlignment(m_label3->alignment());
    status.resize(m_label3->size());
    QImage image(m_label3->size(), QImage::Format_RGB32);
    for (const char* time : {" 0: 1: 2", " 3: 4: 5", " 6: 7: 8", " 9:-1:-1"}) {
        status.setText(QString::fromStdString(CompletionMessage(time)));
        status.render(&image);
    }

    QLineEdit count;
    count.setFont(m_text2->font());
    count.setAlignment(m_text2->alignment());
    count.resize(m_text2->size());
    image = QImage(m_text2->size(), QImage::Format_RGB32);
    for (int mistakes = 0; mistakes <= 10; ++mistakes) {
        count.setText(QString::number(mistakes));
        count.render(&image);
    }
}

void MainWindow::OnTextEdited(std::string FormState::*field, const QString& text) {
    // The box already shows what was typed; only the state has to follow.
    m_state.*field = text.toStdString();
    m_shown.*field = m_state.*field;
}

void MainWindow::Render() {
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

    const std::pair<std::string FormState::*, QLineEdit*> texts[] = {
        {&FormState::Text1, m_text1}, {&FormState::Text2, m_text2}, {&FormState::Text3, m_text3}};
    for (const auto& [field, edit] : texts) {
        if (now.*field != before.*field) {
            edit->setText(QString::fromStdString(now.*field));
        }
    }
    if (now.Label3 != before.Label3) {
        m_label3->setText(QString::fromStdString(now.Label3));
        if (!m_statusGlyphsPrepared) {
            // After this repaint, when the player has the board to look at.
            m_statusGlyphsPrepared = true;
            QTimer::singleShot(0, this, &MainWindow::PrepareStatusGlyphs);
        }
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
    m_shown = m_state;
}

void MainWindow::RenderBox(PictureBox* box, const BoxState& now, const BoxState& before) {
    if (now.colour != before.colour) {
        box->SetBackground(ToQColor(now.colour));
    }
    if (now.picture != before.picture) {
        box->SetPicture(ImageOf(now.picture), now.picture);
    }
    if (now.visible != before.visible) {
        box->setVisible(now.visible);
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
