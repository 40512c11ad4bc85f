#!/usr/bin/python3
"""Where assistive technology is told each control is, against where it is drawn.

A screen magnifier that follows the focus asks, through AT-SPI, where the focused control is and
shows that part of the screen. This test asks as such a client does (pyatspi, over a private D-Bus
session bus and AT-SPI bus), for every object of the real game running on a private X server
(Xvfb) with accessibility on, at display scales 1, 1.5 and 2 (QT_SCALE_FACTOR), as designed and
with the form laid out smaller to fit a small screen.

Where each control is drawn comes from the runs at scale 1, where Qt's coordinates are the X
server's pixels: a control's place in the window there, times the scale, plus the window's place
on the X server (xwininfo) is where it is drawn at that scale, within a pixel on each edge. Each
scaled run is compared with a run at scale 1 whose screen has the same size in Qt's coordinates,
so that both lay the form out alike.

For every object it checks the screen and window extents, the position and size, the extents of a
text's first character, whether the middle of its extents lies in it (Contains, in screen and in
window coordinates), and which object the point in the middle of a control hits. The screen
extents must be the window extents moved by the window's place on the X server, exactly: two runs
move the window to pixels Qt's own, rounded position of it misses (xdotool), and one puts it on
the right-hand one of two RandR monitors at different scales (xrandr --setmonitor,
QT_SCREEN_SCALE_FACTORS).

Usage: extents_test.py path/to/norvane
"""

import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Tovelinギャラリー　Norvane"
APPLICATION = "Norvane"
# Every process a run starts, and every process those start (the buses, the AT-SPI registry, the
# game), carries this variable: at the end exactly those are ended, by their process ids.
MARKER = "NORVANE_EXTENTS_RUN"

# Runs of the game, in groups: the first run of each group, at scale 1, is where the others are
# compared with. (scale, screen width, screen height), and for some runs how they differ: the
# window moved to a place on the X server ("move"), or the screen split into RandR monitors side by
# side, each at its own scale ("monitors": name, scale, width, x).
GROUPS = [
    ("as designed", [
        (1, 1280, 1024), (1.5, 1280, 1024), (2, 1920, 1440),
        # An odd pixel at scale 2: Qt's position of the window, in its own coordinates, is rounded.
        (2, 1920, 1440, {"move": (215, 101)}),
        # The right-hand one of two monitors, at 2 beside one at 1: Qt scales about each
        # screen's own top-left corner. The left one is narrower than the design's place is far
        # from the left, so that the window opens on the right-hand one.
        (2, 1984, 1440, {"monitors": [("LEFT", 1, 64, 0), ("RIGHT", 2, 1920, 64)]}),
    ]),
    # Qt's 640 x 512 at 2: the form is laid out smaller to fit.
    ("fitted", [(1, 640, 512), (2, 1280, 1024)]),
    # At a fractional scale the game leaves one pixel of Qt's free at the right and the bottom of
    # the screen (placement.cpp), hence a reference screen one pixel smaller.
    ("fitted", [(1, 639, 511), (1.5, 960, 768),
                # Pixels that no position of Qt's, a third of them off, lands on at 1.5.
                (1.5, 960, 768, {"move": (124, 1)})]),
]

# Controls whose figures the run prints, by name: a cell, a tile, a button and a text box.
SHOWN = ["盤 1行目 1列目：空き", "漢字の札 4番の習", "問題セット", "問題番号（1〜100）"]

WAIT_SECONDS = 60
# Faults printed for each run; the rest are counted.
SHOWN_FAULTS = 8


# ------------------------------------------------------------------ the AT-SPI client ------------

def read_objects(points):
    """The game's objects as an AT-SPI client sees them, and the object hit at each point (screen
    pixels), or at the middle of each object when `points` is None. Runs in a process of its own
    inside the session: libatspi keeps the first buses it meets."""
    import pyatspi

    deadline = time.monotonic() + WAIT_SECONDS
    window = None
    while window is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.name == APPLICATION and application.childCount:
                candidate = application.getChildAtIndex(0)
                if candidate is not None and candidate.childCount:
                    window = candidate
        if window is None:
            if time.monotonic() > deadline:
                sys.exit("the game did not appear on the AT-SPI bus")
            time.sleep(0.2)

    def box(extents):
        return [extents.x, extents.y, extents.width, extents.height]

    objects = []

    def visit(accessible, path):
        component = accessible.queryComponent()
        entry = {
            "path": path,
            "name": accessible.name,
            "role": accessible.getRoleName(),
            "screen": box(component.getExtents(pyatspi.DESKTOP_COORDS)),
            "window": box(component.getExtents(pyatspi.WINDOW_COORDS)),
            "position": list(component.getPosition(pyatspi.DESKTOP_COORDS)),
            "window_position": list(component.getPosition(pyatspi.WINDOW_COORDS)),
            "size": list(component.getSize()),
            "first_character": None,
        }
        try:
            text = accessible.queryText()
        except NotImplementedError:
            text = None
        if text is not None and text.characterCount > 0:
            entry["first_character"] = list(text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS))
        # Whether the middle of its extents lies inside it, in the screen's and the window's
        # coordinates: the coordinate type is the third argument, and x is never it.
        entry["contains"] = [
            bool(component.contains(*middle(entry["screen"]), pyatspi.DESKTOP_COORDS)),
            bool(component.contains(*middle(entry["window"]), pyatspi.WINDOW_COORDS))]
        objects.append(entry)
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                visit(child, path + [i])

    visit(window, [])

    def path_of(accessible):
        path = []
        while accessible is not None and accessible != window:
            path.insert(0, accessible.getIndexInParent())
            accessible = accessible.parent
        return path if accessible == window else None

    if points is None:
        points = [middle(o["screen"]) for o in objects]
    hit = window.queryComponent()
    hits = []
    for x, y in points:
        found = hit.getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        hits.append(path_of(found) if found is not None else None)
    return {"objects": objects, "hits": hits}


def middle(rect):
    return [rect[0] + rect[2] // 2, rect[1] + rect[3] // 2]


def at_scale(point, scale, client):
    """The pixel in the middle of where the window's point `point` at scale 1 is drawn at
    `scale`, in a window whose client area is `client`."""
    return [client[0] + math.floor(point[0] * scale + scale / 2),
            client[1] + math.floor(point[1] * scale + scale / 2)]


# ------------------------------------------------------------------ one run of the game ----------

class Session:
    """A private X server, D-Bus session bus and AT-SPI bus, and the game on them."""

    def __init__(self, game, scale, width, height, monitors=None):
        """The game at `scale` on an X server of `width` x `height` pixels; or, with `monitors`
        (name, scale, width, x) side by side, the screen split into those RandR monitors, each at
        its own scale."""
        self.work = tempfile.mkdtemp(prefix="norvane-extents.")
        env = {k: v for k, v in os.environ.items() if k not in (
            "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
            "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORMTHEME",
            "QT_STYLE_OVERRIDE", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI")}
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        env.update({
            MARKER: self.work,
            "HOME": self.work, "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "GSETTINGS_BACKEND": "memory", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
        })
        self.env = env
        # -noreset: a server resets when its last client leaves, and a client that connects
        # meanwhile (the game, after the AT-SPI bus launcher has left) finds no display.
        display = self.start_reporting(
            ["Xvfb", "-displayfd", "{fd}", "-noreset", "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"], "Xvfb")
        env["DISPLAY"] = ":" + display
        env["DBUS_SESSION_BUS_ADDRESS"] = self.start_reporting(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], "the session bus")
        # Qt connects to the AT-SPI bus once its launcher is on the session bus; a client's first
        # call starts it.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=WAIT_SECONDS)
        game_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        QT_SCALE_FACTOR=str(scale))
        if monitors:
            # Xvfb's one output, "screen", goes to the last monitor, which so takes the place of
            # the monitor the server made for it.
            for index, (name, _, monitor_width, x) in enumerate(monitors):
                output = "screen" if index == len(monitors) - 1 else "none"
                subprocess.run(["xrandr", "--setmonitor", name,
                                f"{monitor_width}/300x{height}/200+{x}+0", output],
                               env=env, check=True, timeout=20, stdout=subprocess.DEVNULL)
            game_env["QT_SCREEN_SCALE_FACTORS"] = ";".join(
                f"{name}={factor}" for name, factor, _, _ in monitors)
            del game_env["QT_SCALE_FACTOR"]
        self.log = open(os.path.join(self.work, "game.log"), "w")
        self.game = subprocess.Popen([game], env=game_env, stdout=self.log,
                                     stderr=subprocess.STDOUT)

    def start_reporting(self, command, what):
        """Starts `command`, which writes one line to the file descriptor put for {fd}, and
        returns that line."""
        read_end, write_end = os.pipe()
        command = [part.replace("{fd}", str(write_end)) for part in command]
        subprocess.Popen(command, env=self.env, pass_fds=(write_end,),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            line = pipe.readline().strip()
        if not line:
            raise SystemExit(f"{what} did not start")
        return line

    def window_geometry(self):
        """The game window's client area on the X server: x, y, width, height; None until it is
        shown."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True,
                              text=True, timeout=20).stdout
        for line in tree.splitlines():
            if f'"{TITLE}"' in line:
                size, place = line.split()[-2:]
                width, height = size.split("+")[0].split("x")
                x, y = place.lstrip("+").split("+")
                self.window_id = line.split()[0]
                return [int(x), int(y), int(width), int(height)]
        return None

    def move_window(self, x, y):
        """Moves the game's window to (x, y) on the X server, as a window manager or the player
        would, and returns its client area once it has settled there."""
        self.settled_geometry()
        subprocess.run(["xdotool", "windowmove", self.window_id, str(x), str(y)], env=self.env,
                       check=True, timeout=20)
        deadline = time.monotonic() + WAIT_SECONDS
        while self.window_geometry()[:2] != [x, y]:
            if time.monotonic() > deadline:
                raise SystemExit(f"the game's window did not move to {x},{y}")
            time.sleep(0.1)
        return self.settled_geometry()

    def settled_geometry(self):
        """The window's client area once it has stayed the same for a fifth of a second."""
        deadline = time.monotonic() + WAIT_SECONDS
        last = None
        while time.monotonic() < deadline:
            now = self.window_geometry()
            if now is not None and now == last:
                return now
            last = now
            time.sleep(0.2)
        raise SystemExit(f"the game's window did not settle:\n{self.game_output()}")

    def read(self, points):
        reader = subprocess.run([sys.executable, __file__, "--read"], env=self.env,
                                input=json.dumps(points), capture_output=True, text=True,
                                timeout=WAIT_SECONDS * 3)
        if reader.returncode != 0:
            raise SystemExit(f"the AT-SPI client failed: {reader.stderr}\n{self.game_output()}")
        return json.loads(reader.stdout)

    def game_output(self):
        self.log.flush()
        with open(os.path.join(self.work, "game.log")) as log:
            return "--- the game's output:\n" + log.read()

    def started(self):
        own = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if f"{MARKER}={self.work}".encode() in environ.read().split(b"\0"):
                        own.append(int(entry))
            except OSError:
                pass
        return own

    def close(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in self.started():
                try:
                    os.kill(pid, sig)
                except OSError:
                    pass
            for _ in range(30):
                if not self.started():
                    break
                time.sleep(0.1)
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)


def run(game, scale, width, height, extra, reference=None):
    """One run of the game: its window's place and size from X, and what AT-SPI reports. The
    points hit are the middles of the objects where they are drawn: as `reference` (a run at
    scale 1) has them, or as the run itself reports them when it is a run at scale 1."""
    session = Session(game, scale, width, height, extra.get("monitors"))
    try:
        client = session.settled_geometry()
        if "move" in extra:
            client = session.move_window(*extra["move"])
        points = None
        if reference is not None:
            points = [at_scale(middle(local(r, reference)), scale, client)
                      for r in reference["objects"]]
        seen = session.read(points)
        if session.window_geometry() != client:
            raise SystemExit(f"the window moved from {client} while it was read")
        seen["client"] = client
        return seen
    finally:
        session.close()


# ------------------------------------------------------------------ the comparison ---------------

def pixel(value):
    return math.floor(value + 0.5)


def drawn(local, scale, origin):
    """Where a rectangle of the window at scale 1 is drawn at `scale` in a window at `origin`:
    its first and past-the-end rows and columns scaled."""
    left, top = pixel(local[0] * scale), pixel(local[1] * scale)
    right, bottom = pixel((local[0] + local[2]) * scale), pixel((local[1] + local[3]) * scale)
    return [origin[0] + left, origin[1] + top, right - left, bottom - top]


def near(reported, expected):
    """Within a pixel on each edge."""
    a = [reported[0], reported[1], reported[0] + reported[2], reported[1] + reported[3]]
    b = [expected[0], expected[1], expected[0] + expected[2], expected[1] + expected[3]]
    return all(abs(p - q) <= 1 for p, q in zip(a, b))


def inside(inner, outer):
    return (inner[0] >= outer[0] - 1 and inner[1] >= outer[1] - 1 and
            inner[0] + inner[2] <= outer[0] + outer[2] + 1 and
            inner[1] + inner[3] <= outer[1] + outer[3] + 1)


def shifted(rect, origin):
    return [rect[0] - origin[0], rect[1] - origin[1]] + list(rect[2:])


def local(o, seen):
    """Where the object `o` of the run `seen` is in its window: the window itself where X has
    it, a control where the run reports it."""
    if not o["path"]:
        return [0, 0] + seen["client"][2:]
    return shifted(o["screen"], seen["client"][:2])


def label(o):
    return f"{o['name'] or '(no name)'} [{o['role']}] at {path_text(o['path'])}"


def path_text(path):
    return "nothing" if path is None else "/".join(map(str, path)) or "the window"


def text(rect):
    return "(" + ",".join(map(str, rect)) + ")"


def compare(case, reference, seen, scale):
    """The faults of the run `seen` at `scale` against `reference`, a run at scale 1 (itself,
    for a run at scale 1)."""
    origin = seen["client"][:2]
    # Both must have laid the form out alike, or the comparison says nothing.
    if not near(seen["client"], drawn(local(reference["objects"][0], reference), scale, origin)):
        return [f"{case}: the window is {text(seen['client'])}, its reference at scale 1 "
                f"{text(reference['client'])}: not the same layout"]
    if [(o["path"], o["name"], o["role"]) for o in seen["objects"]] != \
            [(o["path"], o["name"], o["role"]) for o in reference["objects"]]:
        return [f"{case}: the objects differ from those at scale 1"]
    faults = []
    for o, r, hit, expected_hit in zip(seen["objects"], reference["objects"], seen["hits"],
                                       reference["hits"]):
        where = drawn(local(r, reference), scale, origin)
        if not near(o["screen"], where):
            faults.append(f"{case}: {label(o)}: screen extents {text(o['screen'])}, "
                          f"drawn at {text(where)}")
        if not near(o["window"], shifted(where, origin)):
            faults.append(f"{case}: {label(o)}: window extents {text(o['window'])}, "
                          f"drawn at {text(shifted(where, origin))} in the window")
        if o["position"] != o["screen"][:2] or o["window_position"] != o["window"][:2] or \
                o["size"] != o["screen"][2:]:
            faults.append(f"{case}: {label(o)}: position {o['position']} (in the window "
                          f"{o['window_position']}) and size {o['size']} disagree with its "
                          f"extents {text(o['screen'])}")
        # The window's place on the X server is known to the pixel: every control's screen
        # extents are its window extents there, exactly.
        if o["screen"][2:] != [0, 0] and o["screen"] != [o["window"][0] + origin[0],
                                                         o["window"][1] + origin[1]] + o["window"][2:]:
            faults.append(f"{case}: {label(o)}: screen extents {text(o['screen'])}, window "
                          f"extents {text(o['window'])} in a window at {origin[0]},{origin[1]}")
        if o["screen"][2:] != [0, 0] and o["contains"] != [True, True]:
            faults.append(f"{case}: {label(o)}: the middle of its extents is not in it, in "
                          f"screen and window coordinates: {o['contains']}")
        if o["first_character"] is not None and not inside(o["first_character"], o["screen"]):
            faults.append(f"{case}: {label(o)}: its first character at "
                          f"{text(o['first_character'])} lies outside {text(o['screen'])}")
        if hit != expected_hit:
            faults.append(f"{case}: {label(o)}: the point in its middle hits {path_text(hit)}, "
                          f"at scale 1 {path_text(expected_hit)}")
    return faults


def show(case, seen):
    for o in seen["objects"]:
        if o["name"] in SHOWN:
            print(f"  {case}: {o['name']}: screen {text(o['screen'])}, "
                  f"window {text(o['window'])}")


def main():
    if sys.argv[1:] == ["--read"]:
        json.dump(read_objects(json.load(sys.stdin)), sys.stdout)
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game = sys.argv[1]
    failed = False
    for name, runs in GROUPS:
        reference = None
        for scale, width, height, *more in runs:
            extra = more[0] if more else {}
            case = f"scale {scale}, {width}x{height}, {name}"
            if "monitors" in extra:
                case += ", on the right-hand monitor"
            if "move" in extra:
                case += ", window at {},{}".format(*extra["move"])
            seen = run(game, scale, width, height, extra, reference)
            reference = reference or seen
            case_faults = compare(case, reference, seen, scale)
            print(f"{case}: window {text(seen['client'])}")
            show(case, seen)
            sys.stdout.flush()
            for fault in case_faults[:SHOWN_FAULTS]:
                print("FAIL: " + fault)
            if len(case_faults) > SHOWN_FAULTS:
                print(f"FAIL: ... and {len(case_faults) - SHOWN_FAULTS} more")
            failed = failed or bool(case_faults)
    if failed:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
