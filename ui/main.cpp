// Norvane: a kanji placement puzzle in one window.
#include "beeper.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    norvane::ui::DesktopBeeper beeper;
    norvane::ui::MainWindow window(beeper);
    window.show();
    return QApplication::exec();
}
