#!/usr/bin/python3
"""Writes the seed inputs of the fuzz programs into tests/fuzz/corpus/<program>/.

Every seed is made here, from scratch: small INI, idiom and WAVE files written byte by byte,
and tiny pictures drawn with PIL. Run it again after changing a seed; the files are
committed so a fuzz run needs no Python.
"""
import io
import shutil
import struct
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent / "corpus"


def put(program, name, data):
    folder = ROOT / program
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def sjis(text):
    return text.encode("cp932")


# --- INI files -------------------------------------------------------------------------
INI_FILES = {
    "settings": "[Settei]\r\nImiHyoji=1\r\nSound=0\r\nBallSpeed=3\r\n\r\n[Picture]\r\nNoShow=0\r\nAdd=1\r\n"
                "Count=2\r\n2=C:\\pics\\a.bmp\r\n3=C:\\pics\\b.jpg\r\n",
    "quirks": "; comment\r\n  [ Settei ]  \r\nbare key\r\n  ImiHyoji = \"1\" \r\nSound='0'\r\n[settei]\r\nSound=1\r\n"
              "[open\r\n[a]b]\r\nk=v\x1a\r\n",
    "line_ends": "[A]\rx=1\ny=2\r\n\n\r[B]\n\tz = 3\t",
    "japanese": "[Font]\r\nName=ＭＳ Ｐ明朝\r\n[BGM]\r\nSingle=1\r\nName=C:\\音楽\\曲.mid\r\n",
    "empty_values": "[S]\r\nk=\r\nq=\"\"\r\n=v\r\n[]\r\n=\r\n",
}
for name, text in INI_FILES.items():
    put("fuzz_ini_file", name, sjis(text))
put("fuzz_ini_file", "write_new_section", b"Picture\x003\x00C:\\x.jpg\x00" + sjis(INI_FILES["settings"]))
put("fuzz_ini_file", "write_existing", b"settei\x00ballspeed\x0010\x00" + sjis(INI_FILES["settings"]))
put("fuzz_ini_file", "write_bare_key", b"Settei\x00bare key\x001\x00" + sjis(INI_FILES["quirks"]))
put("fuzz_ini_file", "write_japanese", sjis("フォント\0名前\0明朝\0") + sjis(INI_FILES["japanese"]))
put("fuzz_ini_file", "write_empty_file", b"S\x00k\x00v\x00")

# --- Settings files (flags byte, style byte, "Settei.ini") ------------------------------
SETTINGS = {
    "defaults": (0x00, 0, ""),
    "full": (0x05, 0x0B, "[Settei]\r\nImiHyoji=1\r\nSound=0\r\nBallSpeed=2\r\n[Picture]\r\nNoShow=0\r\nAdd=1\r\n"
                         "Count=3\r\n2=/tmp\r\n3=\r\n4=/nonexistent.bmp\r\n[TuikaJukugo]\r\nYusen=1\r\nMarupoko=1\r\n"
                         "[BGM]\r\nSingle=1\r\nRandom=1\r\nName=C:\\a.mid\r\nFolda=C:\\music\r\n"
                         "[Font]\r\nName=Arial\r\n"),
    "numbers": (0x03, 0xFF, "[Settei]\r\nImiHyoji=$FF\r\nSound=0x0\r\nBallSpeed=-7\r\n[Picture]\r\nAdd= +1\r\n"
                            "Count=2147483647\r\n02=a\r\n2147483648=b\r\n[BGM]\r\nSingle=$FFFFFFFF\r\n"),
    "japanese_font": (0x09, 0x01, "[Font]\r\nName=ＭＳ Ｐ明朝\r\n[Settei]\r\nBallSpeed=99\r\n"),
    "bad_values": (0x01, 0x30, "[Settei]\r\nSound=yes\r\nBallSpeed=\r\n[Picture]\r\nCount=x\r\nAdd=1\r\n"),
}
for name, (flags, style, text) in SETTINGS.items():
    put("fuzz_settings_file", name, bytes([flags, style]) + sjis(text))

# --- Added-idiom files ------------------------------------------------------------------
HEADER = ["ヘッダー行 %d" % (i + 1) for i in range(15)]
GROUPS = [
    ["一石二鳥", "一つの行いで二つの利益を得ること", "いっせきにちょう"],
    ["一石二鳥 ", "五文字なので無効", "むこう"],
    ["あいうえ", "　", "よみ"],
    ["四字熟語", "意味", "  "],
    ["abcd", " ", "x"],
]


def idiom_text(lines, end="\r\n"):
    return end.join(lines) + end


IDIOM_FILES = {
    "groups": idiom_text(HEADER + sum(GROUPS, [])),
    "incomplete_group": idiom_text(HEADER + GROUPS[0] + ["一期一会", "一生に一度の出会い"]),
    "header_only": idiom_text(HEADER[:14]),
    "mixed_line_ends": "\n".join(HEADER[:8]) + "\r" + "\r\n".join(HEADER[8:] + GROUPS[0]) + "\n\r",
}
for name, text in IDIOM_FILES.items():
    put("fuzz_added_idioms_sjis", name, sjis(text))
    put("fuzz_added_idioms_utf8", name, text.encode("utf-8"))
    put("fuzz_added_idioms_utf16", name + "_le", b"\x00" + text.encode("utf-16-le"))
    put("fuzz_added_idioms_utf16", name + "_be", b"\x01" + text.encode("utf-16-be"))
put("fuzz_added_idioms_sjis", "utf8_without_mark", IDIOM_FILES["groups"].encode("utf-8"))
put("fuzz_added_idioms_sjis", "utf16_le_with_mark", b"\xff\xfe" + IDIOM_FILES["groups"].encode("utf-16-le"))
# Overlong UTF-8 forms of a carriage return and a line feed inside lines: they must not
# break the export's lines.
put("fuzz_added_idioms_sjis", "overlong_line_breaks",
    b"\xef\xbb\xbf" + IDIOM_FILES["groups"].encode("utf-8").replace("\r\n".encode(), b"\xc0\x8d\r\n", 3)
    + b"\xc0\x8a\r\n")
put("fuzz_added_idioms_sjis", "stray_lead_byte", sjis(idiom_text(HEADER)) + b"\x82\r\n\x81\x40\x81\r\nabc\x82")
put("fuzz_added_idioms_utf16", "odd_length", b"\x00" + IDIOM_FILES["groups"].encode("utf-16-le")[:-1])
put("fuzz_added_idioms_utf16", "lone_surrogates", b"\x00" + idiom_text(HEADER).encode("utf-16-le")
    + b"\x00\xd8a\x00b\x00c\x00\r\x00\n\x00\x00\xdc\r\x00\n\x00x\x00\r\x00\n\x00")


# --- RIFF WAVE files --------------------------------------------------------------------
def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def chunk(cid, data, size=None):
    out = cid + le32(len(data) if size is None else size) + data
    return out + (b"\0" if len(data) % 2 else b"")


def riff(form, chunks, size=None):
    return b"RIFF" + le32(4 + len(chunks) if size is None else size) + form + chunks


def pcm_fmt(rate=8000, channels=1, bits=8, extra=None):
    align = channels * bits // 8
    out = le16(1) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits)
    return out if extra is None else out + le16(len(extra)) + extra


SAMPLES = bytes(range(0, 256, 16))
put("fuzz_wave_file", "pcm16", riff(b"WAVE", chunk(b"fmt ", pcm_fmt()) + chunk(b"data", SAMPLES)))
put("fuzz_wave_file", "pcm18_list", riff(b"WAVE", chunk(b"fmt ", pcm_fmt(bits=16, extra=b""))
                                         + chunk(b"LIST", b"INFOISFT\x03\0\0\0ab\0\0") + chunk(b"data", SAMPLES)))
put("fuzz_wave_file", "extensible", riff(b"WAVE", chunk(b"fmt ", pcm_fmt(channels=2, bits=16, extra=bytes(22)))
                                         + chunk(b"data", SAMPLES[:7])))
put("fuzz_wave_file", "data_first", riff(b"WAVE", chunk(b"data", SAMPLES) + chunk(b"fmt ", pcm_fmt())))
put("fuzz_wave_file", "data_cut_short", riff(b"WAVE", chunk(b"fmt ", pcm_fmt()) + chunk(b"data", SAMPLES, size=4096)))
put("fuzz_wave_file", "fmt_cut_short", riff(b"WAVE", chunk(b"fmt ", pcm_fmt()[:10], size=16)))
put("fuzz_wave_file", "junk_before_riff", chunk(b"JUNK", b"abc") + riff(b"WAVE", chunk(b"fmt ", pcm_fmt())
                                                                        + chunk(b"data", b"\x80")))
put("fuzz_wave_file", "other_form", riff(b"AVI ", chunk(b"fmt ", pcm_fmt())))


# --- Pictures ---------------------------------------------------------------------------
def bmp(width, height, bits, rows, palette=b"", header=40, top_down=False, compression=0, masks=b""):
    """A BMP file; rows are the stored rows (already padded), bottom row first unless top-down."""
    pixels = b"".join(rows)
    if header == 12:
        info = le32(12) + le16(width) + le16(height) + le16(1) + le16(bits)
    else:
        h = -height if top_down else height
        info = (le32(40) + struct.pack("<i", width) + struct.pack("<i", h) + le16(1) + le16(bits)
                + le32(compression) + le32(len(pixels)) + le32(2835) + le32(2835)
                + le32(len(palette) // (3 if header == 12 else 4)) + le32(0))
    offset = 14 + len(info) + len(masks) + len(palette)
    return b"BM" + le32(offset + len(pixels)) + le32(0) + le32(offset) + info + masks + palette + pixels


def quad(r, g, b):
    return bytes([b, g, r, 0])


put("fuzz_bmp", "bits1", bmp(3, 2, 1, [b"\xa0\0\0\0", b"\x40\0\0\0"], quad(0, 0, 0) + quad(255, 255, 255)))
put("fuzz_bmp", "bits4_top_down", bmp(3, 2, 4, [b"\x01\x20\0\0", b"\x21\x00\0\0"],
                                      quad(255, 0, 0) + quad(0, 255, 0) + quad(0, 0, 255), top_down=True))
put("fuzz_bmp", "bits8", bmp(2, 2, 8, [b"\x00\x01\0\0", b"\x01\x05\0\0"], quad(9, 8, 7) + quad(1, 2, 3)))
put("fuzz_bmp", "bits24", bmp(3, 2, 24, [bytes(range(9)) + b"\0\0\0", bytes(range(9, 18)) + b"\0\0\0"]))
put("fuzz_bmp", "bits32_bitfields", bmp(2, 1, 32, [b"\x01\x02\x03\x04\x05\x06\x07\x08"], compression=3,
                                        masks=le32(0xFF0000) + le32(0xFF00) + le32(0xFF)))
put("fuzz_bmp", "os2_core", bmp(2, 2, 8, [b"\x00\x01\0\0", b"\x01\x00\0\0"], b"\x10\x20\x30\x40\x50\x60", header=12))
put("fuzz_bmp", "rle8_refused", bmp(2, 2, 8, [b"\x02\x00\x00\x01"], quad(1, 1, 1), compression=1))


def pil_picture(mode, size, fmt, **options):
    picture = Image.new(mode, size)
    for y in range(size[1]):
        for x in range(size[0]):
            value = (x * 67 + y * 29) % 256
            if mode in ("RGB", "RGBA", "CMYK"):
                picture.putpixel((x, y), tuple([value, 255 - value, (value * 3) % 256, 200][:len(mode)]))
            else:
                picture.putpixel((x, y), value % (2 if mode == "1" else 256))
    out = io.BytesIO()
    picture.save(out, fmt, **options)
    return out.getvalue()


JPEGS = {
    "baseline": pil_picture("RGB", (8, 8), "JPEG", quality=50),
    "gray": pil_picture("L", (5, 3), "JPEG", quality=50),
    "progressive": pil_picture("RGB", (9, 7), "JPEG", quality=40, progressive=True),
    "subsampled": pil_picture("RGB", (17, 9), "JPEG", quality=30, subsampling=2),
    "cmyk": pil_picture("CMYK", (4, 4), "JPEG", quality=50),
}
for name, data in JPEGS.items():
    put("fuzz_jpeg", name, data)

PNGS = {
    "png_rgb": pil_picture("RGB", (4, 3), "PNG"),
    "png_rgba": pil_picture("RGBA", (3, 3), "PNG"),
    "png_palette": pil_picture("P", (5, 2), "PNG"),
    "png_gray": pil_picture("L", (3, 4), "PNG"),
    "png_bits1": pil_picture("1", (9, 2), "PNG"),
}
put("fuzz_picture", "bmp_bits24", (ROOT / "fuzz_bmp" / "bits24").read_bytes())
put("fuzz_picture", "bmp_bits8", (ROOT / "fuzz_bmp" / "bits8").read_bytes())
put("fuzz_picture", "jpeg_baseline", JPEGS["baseline"])
put("fuzz_picture", "jpeg_progressive", JPEGS["progressive"])
for name, data in PNGS.items():
    put("fuzz_picture", name, data)


def exif_orientation(value, big_endian=False):
    """EXIF data as a camera writes it: a TIFF header and a first directory whose
    orientation tag (0x0112, one SHORT) holds `value`."""
    order = ">" if big_endian else "<"
    entries = [(0x010F, 2, 4, b"cam\0"), (0x0112, 3, 1, struct.pack(order + "H", value) + b"\0\0")]
    body = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8) + struct.pack(order + "H", len(entries))
    for tag, kind, count, value_bytes in entries:
        body += struct.pack(order + "HHI", tag, kind, count) + value_bytes
    return body + struct.pack(order + "I", 0)


for value in (1, 3, 6, 8):
    put("fuzz_exif_orientation", f"le{value}", exif_orientation(value))
put("fuzz_exif_orientation", "be5_app1", b"Exif\0\0" + exif_orientation(5, big_endian=True))


def with_exif(image_bytes, fmt, value):
    picture = Image.open(io.BytesIO(image_bytes))
    exif = Image.Exif()
    exif[0x0112] = value
    out = io.BytesIO()
    picture.save(out, fmt, exif=exif.tobytes())
    return out.getvalue()


put("fuzz_picture", "jpeg_exif6", with_exif(JPEGS["baseline"], "JPEG", 6))
put("fuzz_picture", "png_exif7", with_exif(PNGS["png_rgb"], "PNG", 7))
put("fuzz_jpeg", "exif8", with_exif(JPEGS["subsampled"], "JPEG", 8))
