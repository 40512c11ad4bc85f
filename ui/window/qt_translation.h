// Qt's own texts in the window (the text boxes' context menu: 元に戻す, 切り取り, 貼り付け...)
// in Japanese, like the rest of it.
#pragma once

namespace norvane::ui {

// Installs Qt's Japanese catalogue (qtbase_ja, from the Debian package qt6-translations-l10n) on
// the running application (call it once, after the application exists). Japanese whatever the
// system's locale, because every text of the game is. Without the catalogue Qt keeps its English
// texts; returns whether it was found.
bool LoadQtTranslation();

} // namespace norvane::ui
