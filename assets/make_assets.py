#!/usr/bin/python3
"""Makes every picture and sound that ships with the screen saver.

Run with Debian's python3, which has PIL and numpy:

    /usr/bin/python3 assets/make_assets.py            # write all files
    /usr/bin/python3 assets/make_assets.py --check    # only check the files on disk
    /usr/bin/python3 assets/make_assets.py --previews /tmp/previews   # also PNG copies to look at
    /usr/bin/python3 assets/make_assets.py --icon-only   # write only the programs' icon
    /usr/bin/python3 assets/make_assets.py --web-icons   # write only the web page's app icons

Every generator uses a fixed seed, so the output is the same on every run
(given the same PIL, numpy and IPA fonts).
"""
import argparse
import os
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from assetgen import backgrounds, forms, icon, sounds  # noqa: E402
from assetgen.common import COLOUR_KEY  # noqa: E402

FORMS = os.path.join(HERE, "forms")
DATA = os.path.join(HERE, "PomuranScrData")
ICON = os.path.join(HERE, "icons", "pomuran.ico")
WEB_ICONS = os.path.join(os.path.dirname(HERE), "web", "site", "icons")


def save_bmp(img, path):
    img.convert("RGB").save(path, format="BMP")


def save_png(img, path):
    # The form pictures are built into both programs: PNG keeps every pixel (the colour
    # key must stay exact) at a tenth of a BMP's bytes, which the programs carry in memory.
    img.convert("RGB").save(path, format="PNG", optimize=True)


def save_jpg(img, path, quality=90):
    img.convert("RGB").save(path, format="JPEG", quality=quality, optimize=True, progressive=False)


def build_icon(out=None):
    print("icon ...", flush=True)
    os.makedirs(os.path.dirname(ICON), exist_ok=True)
    images = [icon.icon_image(size) for size in icon.ICON_SIZES]
    with open(ICON, "wb") as f:
        f.write(icon.ico_bytes(images))
    if out is not None:
        out.update({"icon%d.png" % img.size[0]: img for img in images})


def build_web_icons():
    """The web page's app icons from the programs' icon: 192 and 512 pixels with their
    transparent corners, and a maskable 512 whose balls sit inside the safe circle
    (the middle 80 %) on the page's black, as a launcher may cut any shape from it."""
    print("web icons ...", flush=True)
    os.makedirs(WEB_ICONS, exist_ok=True)
    for size in (192, 512):
        icon.icon_image(size).save(os.path.join(WEB_ICONS, "icon-%d.png" % size), format="PNG", optimize=True)
    size, inner = 512, 352  # the balls' square fits the circle of 0.8 x 512 across
    masked = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    offset = (size - inner) // 2
    masked.alpha_composite(icon.icon_image(inner), (offset, offset))
    masked.convert("RGB").save(os.path.join(WEB_ICONS, "icon-maskable-512.png"), format="PNG", optimize=True)


def build(preview_dir=None):
    os.makedirs(FORMS, exist_ok=True)
    os.makedirs(DATA, exist_ok=True)
    out = {}

    print("backgrounds ...", flush=True)
    dawn = backgrounds.dawn_mountains()
    save_bmp(dawn, os.path.join(DATA, "Haikei.bmp"))
    bamboo = backgrounds.ink_bamboo()
    save_jpg(bamboo, os.path.join(DATA, "Haikei1.jpg"), 90)
    out["Haikei.png"] = dawn
    out["Haikei1.png"] = bamboo

    print("form pictures ...", flush=True)
    well = forms.well_frame()
    save_png(well, os.path.join(FORMS, "well.png"))
    balls = [forms.ball(i) for i in range(4)]
    for i, b in enumerate(balls):
        save_png(b, os.path.join(FORMS, "ball%d.png" % i))
    # Twice the size, for screens at high DPI (the screen scales them down cleanly).
    well2 = forms.well_frame_2x()
    save_png(well2, os.path.join(FORMS, "well_2x.png"))
    balls2 = [forms.ball(i, 2 * forms.BALL_SIZE) for i in range(4)]
    for i, b in enumerate(balls2):
        save_png(b, os.path.join(FORMS, "ball%d_2x.png" % i))
    banner = forms.banner()
    save_png(banner, os.path.join(FORMS, "banner.png"))
    banner2 = forms.banner(scale=2)
    save_png(banner2, os.path.join(FORMS, "banner_2x.png"))
    preview = forms.preview(dawn, well, balls)
    save_jpg(preview, os.path.join(FORMS, "preview.jpg"), 90)
    out.update({"well.png": well, "banner.png": banner, "preview.png": preview})
    out["banner_2x.png"] = banner2
    out.update({"ball%d.png" % i: b for i, b in enumerate(balls)})
    out["well_2x.png"] = well2
    out.update({"ball%d_2x.png" % i: b for i, b in enumerate(balls2)})

    build_icon(out)
    build_web_icons()

    print("sounds ...", flush=True)
    for name, signal in [("Shutugen.wav", sounds.appear()),
                         ("Seikai.wav", sounds.row_done()),
                         ("Shometu2.wav", sounds.clearing())]:
        with open(os.path.join(DATA, name), "wb") as f:
            f.write(sounds.to_wav(signal))

    if preview_dir:
        os.makedirs(preview_dir, exist_ok=True)
        for name, img in out.items():
            img.save(os.path.join(preview_dir, name))


# --------------------------------------------------------------------------- checks

def check():
    """Checks formats, sizes and the colour rules the screen relies on.
    Returns a list of problems (empty when all is well)."""
    problems = []

    def expect(cond, text):
        if not cond:
            problems.append(text)

    def picture(path, fmt, size):
        img = Image.open(path)
        expect(img.format == fmt, "%s: format %s, want %s" % (path, img.format, fmt))
        expect(img.mode == "RGB", "%s: mode %s, want 24-bit RGB" % (path, img.mode))
        expect(img.size == size, "%s: size %s, want %s" % (path, img.size, size))
        arr = np.asarray(img.convert("RGB"))
        key = np.all(arr == np.array(COLOUR_KEY, np.uint8), axis=-1)
        expect(not key.any(), "%s: %d pixels of the window's colour key" % (path, int(key.sum())))
        return arr

    black = lambda arr: np.all(arr == 0, axis=-1)  # noqa: E731

    for name in ["Haikei.bmp", "Haikei1.jpg"]:
        picture(os.path.join(DATA, name), "BMP" if name.endswith("bmp") else "JPEG", (1920, 1080))

    for suffix, s in [("", 1), ("_2x", 2)]:
        name = "well%s.png" % suffix
        well = picture(os.path.join(FORMS, name), "PNG", (230 * s, 480 * s))
        wb = black(well)
        inside = wb[:(480 - forms.BOTTOM) * s, 15 * s:215 * s]
        expect(inside.all(), "%s: the inside is not all pure black" % name)
        stone = np.ones_like(wb)
        stone[:(480 - forms.BOTTOM) * s, 15 * s:215 * s] = False
        for x, y in [(0, 0), (1, 0), (0, 1), (229, 0), (228, 0), (229, 1)]:
            stone[y * s:(y + 1) * s, x * s:(x + 1) * s] = False
        expect(not (wb & stone).any(), "%s: pure black pixels in the stone" % name)

        n = 50 * s
        for i in range(4):
            name = "ball%d%s.png" % (i, suffix)
            arr = picture(os.path.join(FORMS, name), "PNG", (n, n))
            bb = black(arr)
            expect(bb[0, 0] and bb[0, -1] and bb[-1, 0] and bb[-1, -1], "%s: corners not black" % name)
            yy, xx = np.mgrid[0:n, 0:n]
            disc = (xx - (n / 2 - 0.5)) ** 2 + (yy - (n / 2 - 0.5)) ** 2 <= (n / 2 - 1.5) ** 2
            expect(not (bb & disc).any(), "%s: pure black inside the ball" % name)
            # The ball must be one solid disc with black only around it.
            expect(bb.sum() < n * n * 0.25, "%s: too much transparent area" % name)
    hues = [np.asarray(Image.open(os.path.join(FORMS, "ball%d.png" % i)).convert("RGB"))[20:30, 20:30].mean(axis=(0, 1))
            for i in range(4)]
    y, p, g, v = hues
    expect(y[0] > 180 and y[1] > 150 and y[2] < 100, "ball0.png is not yellow: %s" % y)
    expect(p[0] > 180 and p[1] < 130 and p[2] > 100, "ball1.png is not pink: %s" % p)
    expect(g[1] > 150 and g[0] < 130 and g[2] < 130, "ball2.png is not green: %s" % g)
    expect(v[2] > 150 and v[0] > 100 and v[1] < 110, "ball3.png is not purple: %s" % v)

    for suffix, s in [("", 1), ("_2x", 2)]:
        picture(os.path.join(FORMS, "banner%s.png" % suffix), "PNG", (forms.BANNER_W * s, forms.BANNER_H * s))
        picture(os.path.join(FORMS, "preview%s.jpg" % suffix), "JPEG", (370 * s, 277 * s))

    with open(ICON, "rb") as f:
        frames = icon.read_ico_sizes(f.read())
    expect(sorted(w for w, h, bits in frames) == icon.ICON_SIZES and all(w == h and bits == 32 for w, h, bits in frames),
           "pomuran.ico: frames %s, want 32-bit squares of %s" % (frames, icon.ICON_SIZES))

    for name, lo, hi in [("Shutugen.wav", 0.05, 0.12), ("Seikai.wav", 0.4, 0.8), ("Shometu2.wav", 1.2, 1.8)]:
        path = os.path.join(DATA, name)
        with open(path, "rb") as f:
            head = f.read(36)
        expect(head[:4] == b"RIFF" and head[8:16] == b"WAVEfmt ", "%s: not a RIFF WAVE file" % name)
        expect(int.from_bytes(head[16:20], "little") == 16, "%s: fmt chunk is not plain 16-byte PCM" % name)
        with wave.open(path, "rb") as w:
            expect(w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() in (22050, 44100),
                   "%s: want 16-bit mono at 22050 or 44100 Hz" % name)
            seconds = w.getnframes() / w.getframerate()
            expect(lo <= seconds <= hi, "%s: %.3f s long, want %.2f..%.2f" % (name, seconds, lo, hi))
            pcm = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.int32)
        peak = np.abs(pcm).max()
        expect(peak < 32767 * 0.75, "%s: peak %d is too loud or clipping" % (name, peak))
        expect(peak > 32767 * 0.2, "%s: peak %d is too quiet" % (name, peak))
        expect(abs(pcm[0]) < 200 and abs(pcm[-1]) < 200, "%s: starts or ends with a click" % name)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only check the files on disk")
    parser.add_argument("--icon-only", action="store_true", help="write only the programs' icon, then check")
    parser.add_argument("--web-icons", action="store_true", help="write only the web page's app icons, then check")
    parser.add_argument("--previews", metavar="DIR", help="also write PNG copies of the pictures to DIR")
    args = parser.parse_args()
    if args.icon_only:
        build_icon()
    elif args.web_icons:
        build_web_icons()
    elif not args.check:
        build(args.previews)
    problems = check()
    for p in problems:
        print("problem:", p)
    if problems:
        return 1
    print("all files are in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
