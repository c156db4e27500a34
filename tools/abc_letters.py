#!/usr/bin/python3
"""Draws the 52 letters of the alphabet song as SVG: assets/art/abc_upper_*.svg, abc_lower_*.svg.

Each glyph comes from the Comfortaa Bold outlines (Debian package fonts-comfortaa, read with
python3-fonttools) and is fattened and rounded by stroking it in its own colour with round
joins, under the 6 px Cocoa outline. Its highlight is a lighter rim on the upper left: the
glyph in a lighter step of its colour, with the colour itself laid over it a few pixels down
and to the right.

Run it from the repository root after changing it, and commit the SVGs; the build never runs
it. It prints, per letter, the picture's size and how far its centre (the sprite's pivot)
sits above the baseline, in world units, so a scene can stand a row of letters on one line.
"""

import sys
from pathlib import Path

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
OUT = Path("assets/art")

COCOA = "#4A2F27"
OUTLINE = 6  # px beyond the coloured body
FATTEN = 8  # px the colour stroke adds round the font's outline
RIM_SHIFT = (3, 4)  # px the colour is moved down-right over its lighter step
RIM_EATEN = 5.5  # px less fattening of the colour, so the shift never crosses the outline

# Palette colours in turn from A, each with its lighter step for the rim.
COLOURS = [
    ("#E8485A", "#F27A87"),  # Cherry Red
    ("#FF9F3F", "#FFC07E"),  # Tangerine
    ("#FFD23F", "#FFE585"),  # Sun Yellow
    ("#6CC24A", "#9BD77E"),  # Leaf Green
    ("#3F8FE0", "#78B1EC"),  # Ocean Blue
    ("#9B6ADE", "#BA98EA"),  # Grape Purple
    ("#FF8FB1", "#FFB6CC"),  # Berry Pink
]

# Font units to pixels: a capital stands 1.4 units tall with its outline; small letters are
# drawn a tenth larger so their round bodies read as well as the capitals beside them.
UPPER_SCALE = (140 - 2 * (FATTEN + OUTLINE)) / 781
LOWER_SCALE = UPPER_SCALE * 1.1


def glyph_box(glyphs, name):
    pen = BoundsPen(glyphs)
    glyphs[name].draw(pen)
    return pen.bounds


def letter_svg(glyphs, name, scale, char, kind, index):
    x0, y0, x1, y1 = glyph_box(glyphs, name)
    pad = FATTEN + OUTLINE + 1
    width = round((x1 - x0) * scale + 2 * pad)
    height = round((y1 - y0) * scale + 2 * pad)
    # Font y grows upwards; the picture's grows downwards.
    left = (width - (x1 - x0) * scale) / 2 - x0 * scale
    top = (height - (y1 - y0) * scale) / 2 + y1 * scale
    path = SVGPathPen(glyphs, ntos=lambda v: f"{v:.1f}".rstrip("0").rstrip("."))
    glyphs[name].draw(TransformPen(path, (scale, 0, 0, -scale, left, top)))
    colour, light = COLOURS[index % len(COLOURS)]
    round_join = 'stroke-linejoin="round" stroke-linecap="round"'
    body = 2 * FATTEN
    svg = f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}" viewBox="0 0 {width} {height}">
  <!-- {kind} letter {char} of the alphabet song, pivot at its centre; made by tools/abc_letters.py. -->
  <defs>
    <path id="glyph" d="{path.getCommands()}"/>
  </defs>
  <use xlink:href="#glyph" fill="{COCOA}" stroke="{COCOA}" stroke-width="{body + 2 * OUTLINE}" {round_join}/>
  <use xlink:href="#glyph" fill="{light}" stroke="{light}" stroke-width="{body}" {round_join}/>
  <use xlink:href="#glyph" transform="translate({RIM_SHIFT[0]} {RIM_SHIFT[1]})" fill="{colour}" stroke="{colour}" stroke-width="{body - 2 * RIM_EATEN:g}" {round_join}/>
</svg>
"""
    # The pivot's height above the baseline, in world units.
    centre_above_baseline = (top - height / 2) / 100
    return svg, width / 100, height / 100, centre_above_baseline


def main():
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    for kind, first, scale in (("upper", "A", UPPER_SCALE), ("lower", "a", LOWER_SCALE)):
        for i in range(26):
            char = chr(ord(first) + i)
            svg, w, h, lift = letter_svg(glyphs, cmap[ord(char)], scale, char,
                                         "Capital" if kind == "upper" else "Small", i)
            (OUT / f"abc_{kind}_{char.lower()}.svg").write_text(svg)
            print(f"{char} {w:.2f} {h:.2f} {lift:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
