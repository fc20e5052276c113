"""The programs' icon: the glossy balls of the screen, with alpha, at the sizes
Windows asks for (16, 24, 32, 48 and 256 pixels), written as one .ico file.

From 32 pixels up the icon shows four balls in the four colours, two by two,
like a row of an idiom; from 48 up they carry the letters of 四字熟語 in the
colours the screen gives them (black on yellow and green, white on pink and
purple). At 16 and 24 pixels a single pink ball stays readable."""
import io
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .forms import GOTHIC, ball_shading

ICON_SIZES = [16, 24, 32, 48, 256]
LETTERS = "四字熟語"
LETTER_COLOURS = [(0, 0, 0), (255, 255, 255), (0, 0, 0), (255, 255, 255)]


def _ball_rgba(index, size):
    col, cover = ball_shading(index, size)
    rgba = np.zeros((size, size, 4), np.uint8)
    rgba[..., :3] = np.rint(col * 255).astype(np.uint8)
    rgba[..., 3] = np.rint(cover * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


def _letter(img, index, box):
    left, top, size = box
    font = ImageFont.truetype(GOTHIC, int(size * 0.56))
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    cx, cy = left + size / 2, top + size / 2
    draw.text((cx, cy), LETTERS[index], font=font, fill=LETTER_COLOURS[index] + (255,), anchor="mm")
    return Image.alpha_composite(img, layer)


def icon_image(size):
    """The icon at one size, RGBA."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    if size < 32:
        return Image.alpha_composite(img, _ball_rgba(1, size))
    ball = size // 2
    places = [(0, 0), (size - ball, 0), (0, size - ball), (size - ball, size - ball)]
    for index, (x, y) in enumerate(places):
        layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        layer.paste(_ball_rgba(index, ball), (x, y))
        img = Image.alpha_composite(img, layer)
        if size >= 48:
            img = _letter(img, index, (x, y, ball))
    return img


def _bmp_frame(img):
    """A 32-bit frame the classic way: BITMAPINFOHEADER with double height, the
    BGRA rows bottom-up, then the 1-bit AND mask (transparent where alpha is 0)."""
    w, h = img.size
    arr = np.asarray(img, np.uint8)
    bgra = arr[::-1, :, [2, 1, 0, 3]].tobytes()
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in arr[::-1]:
        bits = np.packbits(row[:, 3] == 0)
        mask += bits.tobytes().ljust(mask_stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(bgra) + len(mask), 0, 0, 0, 0)
    return header + bgra + bytes(mask)


def _png_frame(img):
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=True)
    return out.getvalue()


def ico_bytes(images):
    """One .ico file of the images: BMP frames up to 48 pixels, PNG for 256 (as
    Windows' own icons are stored)."""
    frames = [(img.size[0], _png_frame(img) if img.size[0] >= 256 else _bmp_frame(img)) for img in images]
    out = struct.pack("<HHH", 0, 1, len(frames))
    offset = 6 + 16 * len(frames)
    for size, data in frames:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in frames)


def read_ico_sizes(data):
    """The (width, height, bits) of each frame of an .ico file, for the checks."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    sizes = []
    for i in range(count):
        w, h, _, _, _, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if offset + length > len(data):
            raise ValueError("frame %d runs past the end" % i)
        sizes.append((w or 256, h or 256, bits))
    return sizes
