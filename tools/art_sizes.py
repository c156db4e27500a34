#!/usr/bin/env python3
"""Writes, for each SVG of the art, a stand-in holding only its root element's start tag:
python3 tools/art_sizes.py ART_FOLDER OUT_FOLDER.

The game reads an art file only for the size its <svg> gives; in the browser the pictures
themselves come from the full files, rasterised there, so the download carries these few
bytes a sprite in their place."""

import pathlib
import re
import sys

ROOT_TAG = re.compile(rb"<(?:[\w.-]+:)?svg\b[^>]*>")


def main():
    source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    target.mkdir(parents=True, exist_ok=True)
    for svg in sorted(source.glob("*.svg")):
        match = ROOT_TAG.search(svg.read_bytes())
        if not match:
            sys.exit(f"art_sizes.py: {svg}: no <svg> element")
        tag = match.group(0)
        stand_in = tag if tag.endswith(b"/>") else tag + b"</svg>"
        out = target / svg.name
        if not out.exists() or out.read_bytes() != stand_in:
            out.write_bytes(stand_in)


if __name__ == "__main__":
    main()
