// The yardstick for the game's start-up: the barest Qt Widgets program with a window of the game's
// size. One top-level window of 681 x 669 pixels at the game's place, with one label showing a
// short Latin caption in the default font, nothing else: no fonts of its own, no pictures, no
// names, no timer, no sound.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(681, 669);
    window.move(83, 93);
    QLabel label(QStringLiteral("Reference window"), &window);
    label.move(8, 8);
    window.show();
    return QApplication::exec();
}
