#!/usr/bin/python3
"""Writes a picture of the web site's shipped data compressed without loss: the pixels of
IN (a BMP) as PNG in OUT, which keeps the name the screen's picture list gives it (the
screen's reader knows a picture by its first bytes, not by its name). The Windows
delivery keeps the BMP as it is; the page moves a third of its bytes.

    /usr/bin/python3 web/compress_picture.py IN OUT
"""
import sys

from PIL import Image


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = sys.argv[1:]
    with Image.open(source) as picture:
        picture.load()
        rgb = picture.convert("RGB")
    rgb.save(target, format="PNG", optimize=True)
    with Image.open(target) as written:
        if written.convert("RGB").tobytes() != rgb.tobytes():
            print("compress_picture: %s does not keep the pixels of %s" % (target, source), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
