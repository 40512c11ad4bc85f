// The rules' plain values as the toolkit takes them: text in UTF-8 as a QString, a colour
// 0x00BBGGRR as a QColor. One header for the window, the reader's names, the tests and the
// picture generator.
#pragma once

#include "norvane/form_state.h"

#include <QColor>
#include <QString>
#include <string_view>

namespace norvane {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// DefaultBackground gives the invalid colour, which a widget takes for its palette's own.
inline QColor ToQColor(Colour colour) {
    if (colour == DefaultBackground) {
        return {};
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace norvane
