#!/usr/bin/python3
"""Writes the reward balloons and their faces: assets/art/balloon_<n>.svg and balloon_face_<name>.svg.

    tools/balloon_art.py

The eleven bodies share one canvas and pivot, so the reward can give any balloon any colour;
their order is the order of the burst colours the balloon game gives each picture, so keep
it. Run it from the repository root after changing a shape or a colour, and commit the SVGs.
"""

from pathlib import Path

ART = Path("assets/art")
COCOA = "#4A2F27"
# The picture's centre is the middle of the round body, where the face sits and the burst
# comes from; the empty band above the body balances the string below it.
MIDDLE = 81
BOTTOM = 252
WIDTH, HEIGHT = 144, 2 * (BOTTOM - MIDDLE)

# (colour, body colour, knot colour: the body's one step darker, heart-shaped), in burst order.
COLOURS = [
    ("white", "#FFFFFF", "#D6E6EE", False),
    ("blue", "#3F8FE0", "#2F73BE", False),
    ("green", "#6CC24A", "#3E9B45", False),
    ("cyan", "#74CCF4", "#4FB0DE", False),
    ("magenta", "#E060B8", "#BE4598", False),
    ("red", "#E8485A", "#C23446", False),
    ("yellow", "#FFD23F", "#E8B422", False),
    ("orange-yellow", "#FFB23F", "#E8922A", False),
    ("pink", "#FF8FB1", "#E6708F", False),
    ("red", "#E8485A", "#C23446", True),
    ("purple-magenta", "#B45FD6", "#9246B4", False),
]

ROUND = ("M75 160 C 44 152, 10 122, 10 80 C 10 38, 38 6, 75 6 "
         "C 112 6, 140 38, 140 80 C 140 122, 106 152, 75 160 Z")
HEART = ("M75 160 C 52 142, 8 116, 8 66 C 8 30, 34 8, 58 12 C 67 14, 72 20, 75 28 "
         "C 78 20, 83 14, 92 12 C 116 8, 142 30, 142 66 C 142 116, 98 142, 75 160 Z")
ROUND_SHINE = ('<path d="M28 78 C 24 52, 36 28, 58 20 C 46 36, 40 56, 40 80 Z" fill="#FFFFFF" fill-opacity="0.45"/>\n'
               '  <circle cx="36" cy="96" r="5" fill="#FFFFFF" fill-opacity="0.4"/>')
HEART_SHINE = ('<path d="M24 70 C 20 48, 30 26, 52 22 C 40 36, 36 52, 36 72 Z" fill="#FFFFFF" fill-opacity="0.45"/>\n'
               '  <circle cx="34" cy="90" r="5" fill="#FFFFFF" fill-opacity="0.4"/>')


def balloon(index: int) -> str:
    name, body, knot, heart = COLOURS[index]
    shape, shine = (HEART, HEART_SHINE) if heart else (ROUND, ROUND_SHINE)
    # White has no lighter step of itself: its shine is a pale sky blue instead.
    if name == "white":
        shine = shine.replace('fill="#FFFFFF" fill-opacity="0.45"', 'fill="#BFE9FF" fill-opacity="0.7"')
        shine = shine.replace('fill="#FFFFFF" fill-opacity="0.4"', 'fill="#BFE9FF" fill-opacity="0.6"')
    kind = "heart-shaped" if heart else "round"
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="3 {2 * MIDDLE - BOTTOM} {WIDTH} {HEIGHT}">
  <!-- A {kind} {name} balloon, 1.3 units wide, with its knot and a curly string hanging below;
       the middle of its body is the picture's centre, with clear sky above to balance the string. Written by tools/balloon_art.py. -->
  <path d="M75 176 C 60 188, 92 198, 76 211 C 60 224, 90 234, 74 248" fill="none" stroke="{COCOA}" stroke-width="3.5" stroke-linecap="round"/>
  <path d="M64 174 Q75 168 86 174 L80 160 L70 160 Z" fill="{knot}" stroke="{COCOA}" stroke-width="4" stroke-linejoin="round"/>
  <path d="{shape}" fill="{body}" stroke="{COCOA}" stroke-width="6" stroke-linejoin="round"/>
  {shine}
</svg>
'''


def eye(x: float, y: float) -> str:
    return (f'<ellipse cx="{x}" cy="{y}" rx="6.5" ry="9" fill="{COCOA}"/>'
            f'<circle cx="{x + 2.5}" cy="{y - 4}" r="2.6" fill="#FFFFFF"/>')


BLUSH = ('<ellipse cx="14" cy="38" rx="9" ry="5.5" fill="#FF8A9A" fill-opacity="0.7"/>'
         '<ellipse cx="70" cy="38" rx="9" ry="5.5" fill="#FF8A9A" fill-opacity="0.7"/>')

FACES = {
    "smile": ("smiling", eye(28, 22) + eye(56, 22) + BLUSH +
              f'<path d="M30 40 Q42 52 54 40" fill="none" stroke="{COCOA}" stroke-width="4" stroke-linecap="round"/>'),
    "laugh": ("laughing, mouth wide open", eye(28, 20) + eye(56, 20) + BLUSH +
              f'<path d="M27 36 Q42 37 57 36 Q56 58 42 58 Q28 58 27 36 Z" fill="{COCOA}" stroke="{COCOA}" stroke-width="3.5" stroke-linejoin="round"/>'
              '<path d="M33 51 Q42 44 51 51 Q47 56 42 56 Q37 56 33 51 Z" fill="#FF8FB1"/>'),
    "wink": ("winking", eye(56, 22) + BLUSH +
             f'<path d="M21 24 Q28 16 35 24" fill="none" stroke="{COCOA}" stroke-width="4" stroke-linecap="round"/>'
             f'<path d="M30 40 Q44 52 55 38" fill="none" stroke="{COCOA}" stroke-width="4" stroke-linecap="round"/>'),
    "surprised": ("surprised, a little round mouth", eye(28, 20) + eye(56, 20) + BLUSH +
                  f'<ellipse cx="42" cy="45" rx="7" ry="9" fill="{COCOA}"/>'
                  '<ellipse cx="42" cy="48" rx="4" ry="4" fill="#FF8FB1"/>'),
    "happy": ("happy, eyes shut with joy", BLUSH +
              f'<path d="M21 25 Q28 15 35 25 M49 25 Q56 15 63 25" fill="none" stroke="{COCOA}" stroke-width="4" stroke-linecap="round"/>'
              f'<path d="M28 38 Q42 54 56 38 Z" fill="{COCOA}" stroke="{COCOA}" stroke-width="3.5" stroke-linejoin="round"/>'),
}


def face(name: str) -> str:
    what, drawing = FACES[name]
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="84" height="64" viewBox="0 0 84 64">
  <!-- A balloon's face, {what}: 0.84 x 0.64 units, centred on the middle of a balloon's body. Written by tools/balloon_art.py. -->
  {drawing}
</svg>
'''


def main() -> None:
    for index in range(len(COLOURS)):
        (ART / f"balloon_{index}.svg").write_text(balloon(index))
    for name in FACES:
        (ART / f"balloon_face_{name}.svg").write_text(face(name))


if __name__ == "__main__":
    main()
