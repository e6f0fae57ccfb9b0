#!/usr/bin/env python3
"""Cuts the UI font down to the characters the game can show, so the shipped file is small.

Kept: printable ASCII, kana, Japanese punctuation and full-width forms (so new kana texts
draw without a rebuild), and every other character found in the given text sources (the
translation table, the scenes), which brings in exactly the kanji the game uses.

usage: subset_font.py FONT OUT SOURCE...
"""
import sys

from fontTools import subset

ALWAYS = [
    range(0x20, 0x7F),      # ASCII
    range(0x3000, 0x3040),  # Japanese punctuation
    range(0x3040, 0x30A0),  # hiragana
    range(0x30A0, 0x3100),  # katakana
    range(0xFF01, 0xFF5F),  # full-width forms
    [0x2026, 0x2014, 0x2015, 0x2018, 0x2019, 0x201C, 0x201D, 0x00D7, 0x30FB],
]


def characters(sources):
    found = set()
    for block in ALWAYS:
        found.update(block)
    for path in sources:
        with open(path, encoding="utf-8") as f:
            found.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    font, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.layout_features = ["kern", "palt", "liga"]
    options.name_IDs = ["*"]  # keep the copyright and licence records
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters(sources))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)


if __name__ == "__main__":
    main()
