#include "light_theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace norvane::ui {
namespace {

bool IsDark(const QPalette& p) {
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

const QString Standard = QStringLiteral("Fusion");

} // namespace

QPalette LightPalette(const QStyle& style) {
    const QPalette own = style.standardPalette();
    if (!IsDark(own)) {
        return own;
    }
    const std::unique_ptr<QStyle> standard(QStyleFactory::create(Standard));
    return standard ? standard->standardPalette() : QPalette(QColor(239, 239, 239));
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
    if (light) {
        QApplication::setStyle(light.release()); // the application owns it from here
    }
}

} // namespace norvane::ui
