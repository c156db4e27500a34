#!/usr/bin/python3
"""Makes the three puzzle pictures of a character from its art: its sticker, its shadow and the
glow that lights the shadow while the sticker is held.

    tools/puzzle_pieces.py cow hen mary ...

For each name it reads assets/art/<name>.svg and writes, beside it:

    puzzle_sticker_<name>.svg  the character inside a white die-cut border
    puzzle_shadow_<name>.svg   its silhouette, a soft plum, inside the same white border
    puzzle_glow_<name>.svg     a wider, blurred silhouette in white, tinted by the shadow's
                               highlight colour

All three grow the picture by the same margin on every side, so their centres (the sprites'
pivots) stay where the character's is: a sticker, a shadow and a character placed at one point
line up exactly. The shapes are drawn by SVG filters over the character's own drawing, so a
change to the character needs only a rerun. Run it from the repository root after changing a
character, and commit the SVGs; the build never runs it.
"""

import re
import sys
from pathlib import Path

ART = Path("assets/art")
MARGIN = 14  # px added on every side: room for the border and the glow
BORDER = 6  # px of white round the sticker and the shadow

FILTERS = {
    "sticker": f"""
    <filter id="piece" x="-20%" y="-20%" width="140%" height="140%">
      <feMorphology in="SourceAlpha" operator="dilate" radius="{BORDER}" result="grown"/>
      <feFlood flood-color="#FFFFFF"/>
      <feComposite in2="grown" operator="in" result="border"/>
      <feMerge><feMergeNode in="border"/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>""",
    "shadow": f"""
    <filter id="piece" x="-20%" y="-20%" width="140%" height="140%">
      <feMorphology in="SourceAlpha" operator="dilate" radius="{BORDER}" result="grown"/>
      <feFlood flood-color="#FFFFFF" flood-opacity="0.9"/>
      <feComposite in2="grown" operator="in" result="border"/>
      <feFlood flood-color="#5B3F7A"/>
      <feComposite in2="SourceAlpha" operator="in" result="shape"/>
      <feMerge><feMergeNode in="border"/><feMergeNode in="shape"/></feMerge>
    </filter>""",
    "glow": f"""
    <filter id="piece" x="-20%" y="-20%" width="140%" height="140%">
      <feMorphology in="SourceAlpha" operator="dilate" radius="{BORDER + 2}" result="grown"/>
      <feGaussianBlur in="grown" stdDeviation="3" result="soft"/>
      <feFlood flood-color="#FFFFFF"/>
      <feComposite in2="soft" operator="in"/>
    </filter>""",
}

ROOT = re.compile(r"<svg\b[^>]*>", re.S)
NUMBER = r"([0-9.]+)"


def piece(name: str, kind: str) -> str:
    source = (ART / f"{name}.svg").read_text()
    root = ROOT.search(source)
    if not root:
        sys.exit(f"{name}.svg: no <svg> element")
    attributes = root.group(0)
    width = float(re.search(rf'\bwidth="{NUMBER}"', attributes).group(1))
    height = float(re.search(rf'\bheight="{NUMBER}"', attributes).group(1))
    box = re.search(r'viewBox="([^"]*)"', attributes)
    x, y, w, h = (float(v) for v in box.group(1).split()) if box else (0, 0, width, height)
    # The margin is in the sprite's own pixels; the view box may be scaled against them.
    mx, my = MARGIN * w / width, MARGIN * h / height
    body = source[root.end():source.rindex("</svg>")]
    # Pictures that reuse their own shapes name them through the xlink namespace.
    xlink = ' xmlns:xlink="http://www.w3.org/1999/xlink"' if "xlink:" in body else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg"{xlink} width="{width + 2 * MARGIN:g}" '
        f'height="{height + 2 * MARGIN:g}" viewBox="{x - mx:g} {y - my:g} {w + 2 * mx:g} {h + 2 * my:g}">\n'
        f"  <!-- The {kind} of {name}: made by tools/puzzle_pieces.py from {name}.svg. -->\n"
        f"  <defs>{FILTERS[kind]}\n  </defs>\n"
        f'  <g filter="url(#piece)">{body}</g>\n'
        "</svg>\n"
    )


def main(names: list[str]) -> None:
    if not names:
        sys.exit(__doc__)
    for name in names:
        for kind in FILTERS:
            (ART / f"puzzle_{kind}_{name}.svg").write_text(piece(name, kind))


if __name__ == "__main__":
    main(sys.argv[1:])
