#!/usr/bin/python3
"""Writes the given picture again in the BMP kinds that ImageMagick and PIL do not write
themselves: run-length encoded with 8 and 4 bits (runs and copies), 16 bits 5-6-5 and
32 bits with red in the low byte (both with bit-field masks); and as a phone stores a photo
taken upright: turned a quarter left, with EXIF orientation 6 saying to turn it back.

    picture_variants.py PICTURE OUTPUT_FOLDER
"""
import struct
import sys

import numpy as np
from PIL import Image


def bmp(path, width, height, bits, compression, pixel_data, palette=b"", masks=b""):
    offset = 14 + 40 + len(masks) + len(palette)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixel_data), 2835, 2835,
                         len(palette) // 4, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixel_data), 0, 0, offset))
        f.write(header + masks + palette + pixel_data)


def bottom_up_rows(array, row_bytes):
    """Rows of `array` (height x width x bytes per pixel) from the bottom, padded to 4 bytes."""
    out = bytearray()
    for row in array[::-1]:
        data = row.tobytes()
        out += data + b"\0" * (row_bytes - len(data))
    return bytes(out)


def rle_line(indices, bits):
    """One line: runs of one index (RLE8) or of an alternating pair (RLE4), and copies of
    the stretches in between; then the end-of-line mark."""
    out = bytearray()
    n = len(indices)
    x = 0
    copy_start = 0

    def pack(values):
        if bits == 8:
            return bytes(values)
        padded = list(values) + [0] * (len(values) % 2)
        return bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))

    def flush_copy(end):
        start = copy_start
        while start < end:
            count = min(255, end - start)
            if count < 3:  # copies need at least three; short ones go as runs of one
                for v in indices[start:start + count]:
                    out.extend((1, v << 4 if bits == 4 else v))
            else:
                data = pack(indices[start:start + count])
                out.extend((0, count))
                out.extend(data + b"\0" * (len(data) % 2))
            start += count

    while x < n:
        run = 1
        while x + run < n and run < 255 and indices[x + run] == indices[x]:
            run += 1
        if run >= 4:
            flush_copy(x)
            first = indices[x]
            out.extend((run, first if bits == 8 else (first << 4) | first))
            x += run
            copy_start = x
        else:
            x += run
    flush_copy(n)
    out.extend((0, 0))
    return out


def rle(path, image, bits):
    colours = 256 if bits == 8 else 16
    paletted = image.quantize(colours, dither=Image.Dither.NONE)
    indices = np.asarray(paletted)
    rgb = paletted.getpalette()[: colours * 3]
    rgb += [0] * (colours * 3 - len(rgb))
    palette = b"".join(bytes((rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0)) for i in range(colours))
    data = bytearray()
    for row in indices[::-1]:
        data += rle_line([int(v) for v in row], bits)
    data[-2:] = b"\0\1"  # the last end of line becomes the end of the picture
    bmp(path, image.width, image.height, bits, 1 if bits == 8 else 2, bytes(data), palette)


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    out = sys.argv[2]
    a = np.asarray(image).astype(np.uint32)
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    w, h = image.width, image.height
    row16 = (w * 2 + 3) // 4 * 4

    rle(f"{out}/rle8.bmp", image, 8)
    rle(f"{out}/rle4.bmp", image, 4)
    v565 = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    bmp(f"{out}/rgb565.bmp", w, h, 16, 3, bottom_up_rows(v565.astype("<u2")[..., None], row16),
        masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    v32 = r | (g << 8) | (b << 16)
    bmp(f"{out}/masks32.bmp", w, h, 32, 3, bottom_up_rows(v32.astype("<u4")[..., None], w * 4),
        masks=struct.pack("<III", 0x0000FF, 0x00FF00, 0xFF0000))
    exif = Image.Exif()
    exif[0x0112] = 6  # orientation: turn a quarter clockwise to show
    image.transpose(Image.Transpose.ROTATE_90).save(f"{out}/exif6.jpg", quality=92, exif=exif.tobytes())


main()
