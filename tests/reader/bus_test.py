#!/usr/bin/python3
"""Whatever a client of the accessibility bus sends the game, it answers, and stays usable.

Any program on the player's AT-SPI bus can send the game's objects messages. This test sends the
real game (on a private X server, session bus and AT-SPI bus, as extents_test.py starts it) the
calls a careless client has been seen to send, each with the answer it must get, and then a
bounded random mix: the game's real objects and made-up ones, the methods and properties the
game's own introspection names with their arguments well formed, short, long or of other types,
made-up interfaces and members, extreme numbers. Every call must be answered, with a value or an
error, within REPLY_MS; the game must still run afterwards and still take a click.

Usage: bus_test.py path/to/norvane
"""

import math
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from extents_test import Session, WAIT_SECONDS  # noqa: E402  (the shared X server and buses)

import gi  # noqa: E402

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# Each call is answered within this; the game answers in well under a frame's time, and a client
# that waits this long has long given up.
REPLY_MS = 2000
# The random mix: its size, and the seed that makes it the same on every run.
CALLS = 2000
SEED = 2026

PREFIX = "/org/a11y/atspi/accessible/"
ROOT = PREFIX + "root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
TEXT = "org.a11y.atspi.Text"
PROPERTIES = "org.freedesktop.DBus.Properties"
INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod"
INT_MIN, INT_MAX, UINT_MAX = -2**31, 2**31 - 1, 2**32 - 1

WINDOW_NAME = "Tovelinギャラリー　Norvane"
TEXT_BOX = "問題番号（1〜100）"

# Calls a careless client has sent: (what, object, interface, member, signature, arguments,
# answer), the answer an error's name or "reply". The object is named as in `objects` below.
CASES = [
    ("GetExtents without its argument", "window", COMPONENT, "GetExtents", "", [], INVALID_ARGS),
    ("Contains one argument short", "window", COMPONENT, "Contains", "ii", [1, 1], INVALID_ARGS),
    ("GetCharacterExtents without arguments", "text", TEXT, "GetCharacterExtents", "", [],
     INVALID_ARGS),
    ("Properties.Get without arguments", "window", PROPERTIES, "Get", "", [], INVALID_ARGS),
    ("Properties.Get one argument short", "window", PROPERTIES, "Get", "s", [ACCESSIBLE],
     INVALID_ARGS),
    ("Properties.Get of a method with arguments", "window", PROPERTIES, "Get", "ss",
     [COMPONENT, "AccessibleAtPoint"], INVALID_ARGS),
    ("Properties.GetAll of Accessible", "window", PROPERTIES, "GetAll", "s", [ACCESSIBLE],
     "reply"),
    ("Application's SetId called as a method", "root", "org.a11y.atspi.Application", "SetId",
     "", [], UNKNOWN_METHOD),
    ("GetRangeExtents over every offset", "text", TEXT, "GetRangeExtents", "iiu",
     [0, INT_MAX, 0], "reply"),
    ("GetRangeExtents from INT_MIN to the end", "text", TEXT, "GetRangeExtents", "iiu",
     [INT_MIN, -1, 0], "reply"),
    ("GetRangeExtents from INT_MIN to 0", "text", TEXT, "GetRangeExtents", "iiu",
     [INT_MIN, 0, 0], "reply"),
    ("GetBoundedRanges", "text", TEXT, "GetBoundedRanges", "iiiiuuu",
     [0, 0, 4000, 4000, 0, 0, 0], "reply"),
    ("a string for a coordinate type", "cell", COMPONENT, "GetExtents", "s", ["1"],
     INVALID_ARGS),
    ("a double for a coordinate type", "cell", COMPONENT, "GetExtents", "d", [1.0],
     INVALID_ARGS),
    ("a bool for a coordinate type", "cell", COMPONENT, "GetExtents", "b", [True], INVALID_ARGS),
    ("an extra argument", "cell", COMPONENT, "GetExtents", "uu", [0, 0], INVALID_ARGS),
]

# Methods that change what the player sees; the random mix sends them only malformed.
ACTING = {"DoAction", "GrabFocus", "SetTextContents", "InsertText", "CutText", "DeleteText",
          "PasteText", "SetCaretOffset", "SetSelection", "AddSelection", "RemoveSelection",
          "SetExtents", "SetPosition", "SetSize", "ScrollTo", "ScrollToPoint",
          "ScrollSubstringTo", "ScrollSubstringToPoint", "Set"}


class Bus:
    """A connection to the session's AT-SPI bus, as a client has it."""

    def __init__(self, session):
        address = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=session.env, check=True,
            capture_output=True, text=True, timeout=WAIT_SECONDS).stdout.strip()
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(self, name, path, interface, member, signature="", arguments=()):
        """("reply", body), ("error", its name), or ("none", why) when no answer came within
        REPLY_MS."""
        message = Gio.DBusMessage.new_method_call(name, path, interface, member)
        if signature:
            message.set_body(GLib.Variant("(" + signature + ")", tuple(arguments)))
        try:
            reply, _ = self.connection.send_message_with_reply_sync(
                message, Gio.DBusSendMessageFlags.NONE, REPLY_MS, None)
        except GLib.Error as error:
            return ("none", error.message)
        if reply.get_message_type() == Gio.DBusMessageType.ERROR:
            return ("error", reply.get_error_name())
        body = reply.get_body()
        return ("reply", body.unpack() if body is not None else ())

    def value(self, name, path, interface, member, signature="", arguments=()):
        kind, answer = self.call(name, path, interface, member, signature, arguments)
        if kind != "reply":
            raise SystemExit(f"{path} {interface}.{member}: {kind} {answer}")
        return answer


def find_game(bus):
    """The game's bus name and its objects: path -> (name, introspection)."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        for name, path in bus.value("org.a11y.atspi.Registry", ROOT, ACCESSIBLE,
                                    "GetChildren")[0]:
            kind, answer = bus.call(name, path, PROPERTIES, "Get", "ss", [ACCESSIBLE, "Name"])
            if kind == "reply" and answer[0] == "Norvane" and \
                    bus.value(name, path, ACCESSIBLE, "GetChildren")[0]:
                return name, objects_of(bus, name)
        if time.monotonic() > deadline:
            raise SystemExit("the game did not appear on the AT-SPI bus")
        time.sleep(0.2)


def objects_of(bus, name):
    objects = {}
    pending = [ROOT]
    while pending:
        path = pending.pop()
        xml = bus.value(name, path, "org.freedesktop.DBus.Introspectable", "Introspect")[0]
        label = bus.value(name, path, PROPERTIES, "Get", "ss", [ACCESSIBLE, "Name"])[0]
        objects[path] = (label, Gio.DBusNodeInfo.new_for_xml(xml))
        pending += [child for _, child in bus.value(name, path, ACCESSIBLE, "GetChildren")[0]]
    return objects


def path_named(objects, label):
    return next(path for path, (name, _) in objects.items() if name == label)


# ------------------------------------------------------------------ the random mix ---------------

def number(rng, kind):
    if kind == "i":
        return rng.choice([0, 1, -1, 2, INT_MAX, INT_MIN, rng.randint(INT_MIN, INT_MAX)])
    if kind == "u":
        return rng.choice([0, 1, 2, 3, 2**31, UINT_MAX, rng.randint(0, UINT_MAX)])
    if kind == "x":
        return rng.choice([0, -2**63, 2**63 - 1])
    if kind == "d":
        return rng.choice([0.0, 1.0, -1e308, 1e308, math.inf, math.nan])
    if kind == "b":
        return rng.choice([True, False])
    if kind == "s":
        return rng.choice(["", "1", "-1", ACCESSIBLE, TEXT, "Name", "CharacterCount", "x" * 4096])
    if kind == "v":
        return GLib.Variant(*rng.choice([("i", INT_MIN), ("s", "1"), ("d", 0.5), ("b", True)]))
    raise ValueError(kind)


def arguments_for(rng, signature):
    """The arguments a signature of plain types asks for; None for one of other types."""
    if any(kind not in "iuxdbsv" for kind in signature):
        return None
    return [number(rng, kind) for kind in signature]


def mangled(rng, signature):
    """A signature near `signature`: an argument short, one more, one of another type, none."""
    kinds = "iudbsv"
    choice = rng.randrange(4)
    if choice == 0 and signature:
        return signature[:-1]
    if choice == 1:
        return signature + rng.choice(kinds)
    if choice == 2 and signature:
        at = rng.randrange(len(signature))
        return signature[:at] + rng.choice(kinds) + signature[at + 1:]
    return ""


def random_call(rng, objects):
    """(path, interface, member, signature, arguments) of one call of the mix."""
    paths = list(objects)
    path = rng.choice(paths + [PREFIX + "1", PREFIX + str(UINT_MAX), PREFIX + "x",
                               "/org/a11y/atspi/accessible", "/org/a11y/atspi/null"])
    node = objects[rng.choice(paths)][1]  # methods of any real object, sent to `path`
    interface = rng.choice(node.interfaces)
    roll = rng.random()
    if roll < 0.1:
        return path, "org.example.Nothing", "Frobnicate", "i", [1]
    if roll < 0.2:
        return path, interface.name, "Frobnicate", "", []
    if roll < 0.4:
        member = rng.choice(["Get", "Set", "GetAll"])
        proper = {"Get": "ss", "Set": "ssv", "GetAll": "s"}[member]
        names = [p.name for p in interface.properties] + ["Nothing", "AccessibleAtPoint"]
        arguments = [rng.choice([interface.name, COMPONENT, "org.example.Nothing"]),
                     rng.choice(names), GLib.Variant("i", 7)]
        signature = proper
        if member in ACTING or rng.random() < 0.3:
            signature = mangled(rng, proper)
        if signature != proper:
            arguments = arguments_for(rng, signature)
        elif member in ACTING:
            return path, PROPERTIES, member, proper + "i", arguments + [1]
        return path, PROPERTIES, member, signature, arguments[:len(signature)]
    if not interface.methods:
        return path, interface.name, "Frobnicate", "", []
    method = rng.choice(interface.methods)
    proper = "".join(arg.signature for arg in method.in_args)
    signature = proper
    if method.name in ACTING or rng.random() < 0.5:
        signature = mangled(rng, proper)
        if signature == proper and method.name in ACTING:
            signature += "i"
    arguments = arguments_for(rng, signature)
    if arguments is None:
        return path, interface.name, method.name, "", []
    return path, interface.name, method.name, signature, arguments


# ------------------------------------------------------------------ the test ---------------------

def click(session, bus, name, path):
    """Clicks the middle of the object at `path` through the X server."""
    x, y, width, height = bus.value(name, path, COMPONENT, "GetExtents", "u", [0])[0]
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "1"], env=session.env, check=True, timeout=20)


def focused(bus, name, path):
    states = bus.value(name, path, ACCESSIBLE, "GetState")[0]
    return bool(states[0] & (1 << 12))  # ATSPI_STATE_FOCUSED


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    session = Session(sys.argv[1], 1, 1280, 1024)
    faults = []
    try:
        session.settled_geometry()
        bus = Bus(session)
        name, objects = find_game(bus)
        named = {"root": ROOT, "window": path_named(objects, WINDOW_NAME),
                 "text": path_named(objects, TEXT_BOX),
                 "cell": path_named(objects, "盤 1行目 1列目：空き")}

        def alive():
            return session.game.poll() is None

        for what, target, interface, member, signature, arguments, expected in CASES:
            kind, answer = bus.call(name, named[target], interface, member, signature, arguments)
            got = answer if kind == "error" else kind
            print(f"{what}: {kind} {answer if kind != 'reply' else ''}".rstrip())
            if got != expected:
                faults.append(f"{what}: {kind} {answer}, expected {expected}")
            if not alive():
                faults.append(f"{what}: the game died")
                raise SystemExit
        all_properties = bus.value(name, named["window"], PROPERTIES, "GetAll", "s",
                                   [ACCESSIBLE])[0]
        if all_properties.get("Name") != WINDOW_NAME or \
                all_properties.get("ChildCount") != len(
                    bus.value(name, named["window"], ACCESSIBLE, "GetChildren")[0]):
            faults.append(f"GetAll of Accessible answers {all_properties}")

        rng = random.Random(SEED)
        answers = {"reply": 0, "error": 0}
        slowest, slowest_call = 0.0, None
        for index in range(CALLS):
            path, interface, member, signature, arguments = random_call(rng, objects)
            start = time.monotonic()
            kind, answer = bus.call(name, path, interface, member, signature, arguments)
            if time.monotonic() - start > slowest:
                slowest = time.monotonic() - start
                slowest_call = f"{interface}.{member}({signature}) {arguments!r:.80}"
            if kind == "none":
                faults.append(f"call {index}: {path} {interface}.{member}({signature}) "
                              f"{arguments!r:.200}: no answer ({answer})")
            else:
                answers[kind] += 1
            if not alive():
                faults.append(f"call {index}: {path} {interface}.{member}({signature}) "
                              f"{arguments!r:.200}: the game died")
                raise SystemExit
        print(f"random mix of {CALLS} calls (seed {SEED}): {answers['reply']} values, "
              f"{answers['error']} errors, the slowest answer after {slowest * 1000:.1f} ms "
              f"({slowest_call})")

        # Still the player's: a click on the number box (the board has the focus) focuses it.
        box = named["text"]
        if focused(bus, name, box):
            faults.append("the number box had the focus before the click")
        click(session, bus, name, box)
        deadline = time.monotonic() + WAIT_SECONDS
        while not focused(bus, name, box):
            if time.monotonic() > deadline:
                faults.append("a click on the number box after the mix did not focus it")
                break
            time.sleep(0.1)
    except SystemExit as stop:
        if stop.code:
            faults.append(str(stop.code))
    finally:
        output = session.game_output()
        session.close()
    for fault in faults[:20]:
        print("FAIL: " + fault)
    if faults:
        print(output[-3000:])
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
