#!/usr/bin/python3
"""Cuts the game's stand-in face out of IPAPGothic: the glyphs the game can show, renamed.

The game's texts ask for "ＭＳ Ｐゴシック", which a Linux desktop does not have. The stand-in is a
subset of IPAPGothic, whose widths match the design face's, and it is compiled into the game:
every player sees the same letters whatever faces are installed, and the game carries 226 KB of
font instead of mapping the 6 MB file.

What goes in:
  - every character of a string literal in logic/ and ui/ (the captions, the messages, the time);
  - the texts of the text boxes' context menu in Qt's Japanese catalogue (qtbase_ja), which the
    game loads: the face stands behind the desktop's font too, for a desktop without Japanese;
  - printable ASCII, Latin-1 and their full-width forms, kana and the ideographic space, so that
    what a player types into the number box is drawn in the same face;
  - the sample characters FreeType's auto-hinter measures to find a face's alignment zones and
    stem widths. Without them the hinter settles on other zones for the subset than for the
    whole face, and the text comes out a pixel higher or lower here and there.

The IPA Font License asks that a derived font be renamed, shipped with the licence and the means
to rebuild it; the licence is IPA_Font_License_Agreement_v1.0.txt beside the font, this script is
the means, and assets/fonts/README.md says how to put the original face back.

Usage: tools/standin_font/make_standin_font.py [--source ipagp.ttf] [--output FILE]
(needs python3-fonttools; the source defaults to Debian's fonts-ipafont-gothic, the output to the
committed assets/fonts/NorvanePGothic.ttf)
"""

import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
OUTPUT = ROOT / "assets" / "fonts" / "NorvanePGothic.ttf"

FAMILY = "Norvane P Gothic"
POSTSCRIPT = "NorvanePGothic"
ORIGINAL_NAMES = ("IPAPGothic", "IPAPゴシック", "ＩＰＡＰゴシック")

# The entries of a text box's context menu as Qt's Japanese catalogue words them (QLineEdit:
# Undo, Redo, Cut, Copy, Paste, Delete, Select All).
QT_MENU_TEXTS = ("元に戻す", "やり直す", "切り取り", "コピー", "貼り付け", "削除", "すべてを選択")

# The auto-hinter's sample texts for Han (blue zones, top, bottom, left and right) and the
# characters it measures stem widths on.
HINTER_SAMPLES = (
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要軍那配"
    "里開雷露面顾个为人以個大有主些因它想意生當看着者自著裡过还进進過道還她将將年得情最样樣通"
    "即吗吧听呢品响嗎师師收断斷明眼間间际陈限除陳随際隨事前學或政斯新沒没然特球第經谁起例別别"
    "制动動增指朝期构物确种調调費费都田囗"
)

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)")


def literal_text(body: str) -> str:
    """The characters a C++ string literal stands for (\\u and \\U escapes decoded)."""

    def decode(m: re.Match) -> str:
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        return {"n": "\n", "t": "\t"}.get(e, e)

    return ESCAPE.sub(decode, body)


def game_characters() -> set:
    chars = set("".join(QT_MENU_TEXTS))
    for folder in ("logic", "ui"):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                for body in LITERAL.findall(path.read_text(encoding="utf-8")):
                    chars.update(literal_text(body))
    return chars


def fixed_characters() -> set:
    ranges = [
        (0x20, 0x7E),  # ASCII
        (0xA0, 0xFF),  # Latin-1: also what makes the face count as a Latin one
        (0x3000, 0x3003),  # ideographic space, comma, full stop, ditto
        (0x300C, 0x300F),  # corner brackets
        (0x3041, 0x3096),  # hiragana
        (0x309B, 0x309E),
        (0x30A1, 0x30FE),  # katakana, middle dot, prolonged sound mark
        (0xFF01, 0xFF5E),  # full-width ASCII
    ]
    return {chr(c) for lo, hi in ranges for c in range(lo, hi + 1)}


def rename(font: TTFont) -> None:
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 18, 21):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = f"{POSTSCRIPT} {font['head'].fontRevision:.2f}"
        elif record.nameID == 6:
            record.string = POSTSCRIPT
    for record in font["name"].names:
        text = record.toUnicode()
        if record.nameID != 0 and any(n in text for n in ORIGINAL_NAMES):
            sys.exit(f"name {record.nameID} still carries the original name: {text!r}")


def main() -> None:
    parser = argparse.ArgumentParser(description="Cuts the stand-in face out of IPAPGothic.")
    parser.add_argument("--source", type=pathlib.Path, default=SOURCE)
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT)
    args = parser.parse_args()
    chars = game_characters() | fixed_characters() | set(HINTER_SAMPLES)
    chars = {c for c in chars if c.isprintable() or c == "\u3000"}

    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.name_languages = [0x409]
    # The same bytes for the same input: no modification time in the head table.
    options.recalc_timestamp = False

    font = subset.load_font(str(args.source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    rename(font)

    missing = sorted(c for c in chars if ord(c) not in font.getBestCmap())
    game_missing = [c for c in missing if c in game_characters()]
    if game_missing:
        sys.exit(f"the source face lacks characters the game shows: {''.join(game_missing)}")

    args.output.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(args.output))
    print(f"{args.output}: {len(font.getBestCmap())} characters, {args.output.stat().st_size} bytes")


if __name__ == "__main__":
    main()
