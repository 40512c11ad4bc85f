// What the game answers on the accessibility bus, whoever asks.
//
// Any program on the player's AT-SPI bus can send the game messages, and Qt's bridge takes each
// one's arguments on trust: a call with fewer arguments than its method has crashed the game, a
// string where a number belongs was read as a number, and a few calls went unanswered or kept the
// window busy for as long as the numbers in them said. So the game's own handler stands in front
// of Qt's for every object it serves. It refuses a call of an AT-SPI interface whose arguments do
// not match the method's signature (org.freedesktop.DBus.Error.InvalidArgs) and a method or a
// property the interface does not have, answers the questions Qt cannot answer
// (Properties.GetAll, Text.GetBoundedRanges) and those whose answers hold coordinates (in the X
// server's pixels, screen_extents.h), and hands every other call, well formed, to Qt's handler.
// Whatever reaches the game so gets an answer: a value or an error.
#pragma once

namespace norvane::ui {

// Call once, after the application object exists. The guard goes in front of Qt's handler as
// soon as the bridge starts serving assistive technology, and again each time it starts anew.
void GuardAccessibilityBus();

} // namespace norvane::ui
