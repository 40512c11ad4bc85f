#include "light_theme.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

namespace norvane::ui {
namespace {

bool IsDark(const QPalette& p) {
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

const QString Standard = QStringLiteral("Fusion");

} // namespace

QPalette StandardLightPalette() {
    const QColor window(239, 239, 239);
    const QColor dark = window.darker(150);
    const QColor mid = window.darker(130);
    const QColor shadow = dark.darker(135);
    const QColor highlight(48, 140, 198);
    QPalette p(Qt::black, window, window.lighter(150), dark, mid, Qt::black, Qt::white);
    p.setBrush(QPalette::Midlight, mid.lighter(110));
    p.setBrush(QPalette::Button, window);
    p.setBrush(QPalette::Shadow, shadow);
    p.setBrush(QPalette::HighlightedText, Qt::white);
    p.setBrush(QPalette::Active, QPalette::Highlight, highlight);
    p.setBrush(QPalette::Inactive, QPalette::Highlight, highlight);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);
    p.setBrush(QPalette::PlaceholderText, placeholder);
    const QColor disabledText(190, 190, 190);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        p.setBrush(QPalette::Disabled, role, disabledText);
    }
    p.setBrush(QPalette::Disabled, QPalette::Base, window);
    p.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    p.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return p;
}

QPalette LightPalette(const QStyle& style) {
    const QPalette own = style.standardPalette();
    return IsDark(own) ? StandardLightPalette() : own;
}

void UseLightStyle() {
    const QStyle* current = QApplication::style();
    if (current == nullptr || !IsDark(current->standardPalette())) {
        return;
    }
    QString name = current->name();
    for (const QString& suffix : {QStringLiteral("-dark"), QStringLiteral("dark")}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    std::unique_ptr<QStyle> light(QStyleFactory::create(name));
    if (!light || IsDark(light->standardPalette())) {
        light.reset(QStyleFactory::create(Standard));
    }
    // Under a desktop theme that makes Qt's standard palette dark, Fusion's own palette is dark
    // too, and Fusion would only be replaced by another Fusion: it draws from the window's light
    // palette as it is.
    if (light && light->name() != current->name()) {
        QApplication::setStyle(light.release()); // the application owns it from here
    }
}

namespace {

// Where the desktop's palette is the light one, the window keeps it: the controls then share it
// instead of each comparing its colours with the window's (about 2 M instructions at start-up).
void MakeLight(QWidget& window) {
    const QPalette light = LightPalette(*window.style());
    if (window.palette() != light) {
        window.setPalette(light);
    }
}

// Puts the light palette back after each palette change the window is handed.
class LightKeeper final : public QObject {
public:
    explicit LightKeeper(QWidget& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::PaletteChange) {
            MakeLight(m_window);
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void KeepLight(QWidget& window) {
    MakeLight(window);
    new LightKeeper(window);
}

} // namespace norvane::ui
