"""The pictures built into the programs: the well frame, the four ball
templates, the dialog banner and the still picture of the preview window."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .common import (blur, colour, fbm, mix, rng_for, smoothstep, to_image,
                     avoid_colour_key)

GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
MINCHO = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"

# --------------------------------------------------------------------------- well

WELL_W, WELL_H = 230, 480
WALL = 15          # stone width of each side, so the inside is 200 wide
BOTTOM = 7         # stone band below the inside; on screen the picture is stretched
                   # to the well's height (x1.06 at 600 lines, x1.375 at 768, x2 at
                   # 1080), which makes this 7..14 pixels, close to the 10 the
                   # layout reserves, the rest hidden under the lowest balls
MIN_STONE = 12     # darkest stone value: pure black is the transparent colour


def _stone_block(rng, w, h, tone):
    """One rough-dressed stone: grain, pits, chipped corners, lit from the
    upper left. Returns the colours and a mask of where the stone is (chips
    show the mortar behind)."""
    grain = fbm(rng, w, h, 5, octaves=3) - 0.5
    speck = rng.normal(0, 0.05, (h, w))
    shade = 1.0 + 0.30 * grain + speck
    pits = rng.random((h, w)) < 0.04
    shade[pits] -= rng.uniform(0.12, 0.25)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    # A broad tilt of the face, so neighbouring stones catch the light differently.
    shade += rng.uniform(-0.08, 0.08) * (xx / max(w - 1, 1) - 0.5)
    shade += rng.uniform(-0.10, 0.02) * (yy / max(h - 1, 1) - 0.5)
    # Bevel: bright top and left edge, dark bottom and right edge.
    shade[0, :] += 0.20
    shade[:, 0] += 0.12
    shade[-1, :] -= 0.24
    shade[:, -1] -= 0.18
    if h > 4 and w > 4:
        shade[1, 1:-1] += 0.06
        shade[-2, 1:-1] -= 0.08
    mask = np.ones((h, w), bool)
    for cy, cx in [(0, 0), (0, w - 1), (h - 1, 0), (h - 1, w - 1)]:
        if rng.random() < 0.55:
            mask[cy, cx] = False
            if rng.random() < 0.3:
                mask[cy, min(max(cx + (1 if cx == 0 else -1), 0), w - 1)] = False
    return tone[None, None, :] * shade[..., None], mask


def _stone_tone(rng):
    base = rng.uniform(0.42, 0.66)
    warm = rng.uniform(-0.03, 0.04)
    green = rng.uniform(-0.01, 0.015)
    return np.array([base + warm, base + warm * 0.3 + green, base - warm * 0.7], np.float32)


def well_frame(seed=31, stones=None):
    """The well frame. When `stones` is a list, each stone laid is appended to it as
    (x0, y0, w, h, tone, coping), so the double-size frame can lay the same wall."""
    rng = rng_for(seed)
    mortar = colour("3a3733")
    img = np.zeros((WELL_H, WELL_W, 3), np.float32)
    stone = np.zeros((WELL_H, WELL_W), bool)

    def lay(x0, y0, w, h, coping=False):
        """A stone of w x h whose lower and right edge are mortar."""
        img[y0:y0 + h, x0:x0 + w] = mortar
        tone = _stone_tone(rng)
        if stones is not None:
            stones.append((x0, y0, w, h, tone, coping))
        face, mask = _stone_block(rng, w - 1, h - 1, tone)
        region = img[y0:y0 + h - 1, x0:x0 + w - 1]
        region[mask] = face[mask]
        stone[y0:y0 + h, x0:x0 + w] = True

    inside_bottom = WELL_H - BOTTOM
    for x0 in (0, WELL_W - WALL):
        # Courses of the side walls, from the top down to the bottom band; the top
        # stone is a little lighter, a coping stone.
        y = 0
        first = True
        while y < inside_bottom:
            h = int(rng.integers(9, 15))
            if inside_bottom - y < 14:
                h = inside_bottom - y
            lay(x0, y, WALL, h, first)
            if first:
                img[y:y + h - 1, x0:x0 + WALL - 1] *= 1.12
                first = False
            y += h
    # The bottom band: long stones across the whole width.
    x = 0
    while x < WELL_W:
        w = int(rng.integers(26, 44))
        if WELL_W - x - w < 20:
            w = WELL_W - x
        lay(x, inside_bottom, w, BOTTOM)
        x += w
    # The wall faces that look into the well sit in shadow towards the inside.
    img[:inside_bottom, WALL - 2:WALL] *= np.array([0.82, 0.72], np.float32)[None, :, None]
    img[:inside_bottom, WELL_W - WALL:WELL_W - WALL + 1] *= 0.85
    # Outer edge, so the frame stands off any background.
    img[:, 0] *= 0.7
    img[:, -1] *= 0.7
    img[-1, :] *= 0.7

    out = np.clip(np.rint(img * 255), MIN_STONE, 255).astype(np.uint8)
    out[~stone] = 0
    # Rounded outer corners at the top of each wall.
    for x, y in [(0, 0), (1, 0), (0, 1), (WELL_W - 1, 0), (WELL_W - 2, 0), (WELL_W - 1, 1)]:
        out[y, x] = 0
    return avoid_colour_key(Image.fromarray(out, "RGB"))


def well_frame_2x(seed=31):
    """The well frame at twice the size, for screens at high DPI: the same stones in
    the same places and tones as `well_frame`, their faces drawn with twice the detail
    (so it is no blown-up copy), mortar and edges twice as wide."""
    stones = []
    well_frame(seed, stones)
    rng = rng_for(seed + 1000)
    s = 2
    W, H, wall, bottom = WELL_W * s, WELL_H * s, WALL * s, BOTTOM * s
    mortar = colour("3a3733")
    img = np.zeros((H, W, 3), np.float32)
    stone = np.zeros((H, W), bool)
    for x0, y0, w, h, tone, coping in stones:
        x0, y0, w, h = x0 * s, y0 * s, w * s, h * s
        img[y0:y0 + h, x0:x0 + w] = mortar
        face, mask = _stone_block(rng, w - s, h - s, tone)
        region = img[y0:y0 + h - s, x0:x0 + w - s]
        region[mask] = face[mask]
        if coping:
            img[y0:y0 + h - s, x0:x0 + w - s] *= 1.12
        stone[y0:y0 + h, x0:x0 + w] = True
    inside_bottom = H - bottom
    img[:inside_bottom, wall - 4:wall - 2] *= 0.82
    img[:inside_bottom, wall - 2:wall] *= 0.72
    img[:inside_bottom, W - wall:W - wall + 2] *= 0.85
    img[:, :2] *= 0.7
    img[:, -2:] *= 0.7
    img[-2:, :] *= 0.7
    out = np.clip(np.rint(img * 255), MIN_STONE, 255).astype(np.uint8)
    out[~stone] = 0
    for x, y in [(0, 0), (1, 0), (0, 1), (WELL_W - 1, 0), (WELL_W - 2, 0), (WELL_W - 1, 1)]:
        out[y * s:(y + 1) * s, x * s:(x + 1) * s] = 0
    return avoid_colour_key(Image.fromarray(out, "RGB"))


# --------------------------------------------------------------------------- balls

BALL_COLOURS = [colour("f6d21e"), colour("e8559c"), colour("5cc25a"), colour("8a4fcf")]
BALL_SIZE = 50


def ball_shading(index, size):
    """The lit colour of a ball of one of the four colours (0 yellow, 1 pink,
    2 green, 3 purple) and its coverage of each pixel, both size x size: the
    ball templates and the program icon are made from the same ball."""
    base = BALL_COLOURS[index]
    ss = 4
    r = size / 2 - 0.3
    c = size / 2
    # Coverage by supersampling.
    sub = (np.arange(size * ss) + 0.5) / ss
    sy, sx = np.meshgrid(sub, sub, indexing="ij")
    inside = ((sx - c) ** 2 + (sy - c) ** 2) <= r * r
    cover = inside.reshape(size, ss, size, ss).mean(axis=(1, 3))

    py, px = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    dx, dy = (px - c) / r, (py - c) / r
    rr = np.sqrt(dx * dx + dy * dy)
    scale = np.where(rr > 0.999, 0.999 / np.maximum(rr, 1e-6), 1.0)
    dx, dy = dx * scale, dy * scale
    dz = np.sqrt(np.clip(1.0 - dx * dx - dy * dy, 0, 1))
    light = np.array([-0.42, -0.52, 0.74])
    light /= np.linalg.norm(light)
    diffuse = np.clip(dx * light[0] + dy * light[1] + dz * light[2], 0, 1)
    shade = 0.60 + 0.45 * diffuse ** 0.9
    shade *= 1.0 - 0.32 * smoothstep(0.72, 1.0, np.sqrt(dx * dx + dy * dy))
    col = base[None, None, :] * shade[..., None]
    # Light thrown back from below right, typical of glossy balls.
    bounce = smoothstep(0.6, 0.95, np.sqrt(dx * dx + dy * dy)) * np.clip(dx * 0.6 + dy * 0.8, 0, 1)
    col = mix(col, np.minimum(base * 1.25 + 0.1, 1.0), bounce * 0.35)
    # Specular highlight, upper left.
    half = light + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    spec = np.clip(dx * half[0] + dy * half[1] + dz * half[2], 0, 1) ** 60
    col = mix(col, np.ones(3, np.float32), np.clip(spec * 0.85, 0, 1))
    col = np.clip(col, 0, 1)
    return col, cover


def ball(index, size=BALL_SIZE):
    """A glossy ball of one of the four colours (0 yellow, 1 pink, 2 green,
    3 purple); corners pure black, the edge blended into a dark shade of the
    ball's own colour so no pixel of the ball itself is black."""
    base = BALL_COLOURS[index]
    col, cover = ball_shading(index, size)
    rim = base * 0.28 + 0.03
    col = mix(rim[None, None, :], col, cover)
    out = np.rint(col * 255).astype(np.uint8)
    out[cover <= 0] = 0
    # No pixel of the ball may be the transparent colour.
    dark = (cover > 0) & (out.max(axis=-1) == 0)
    out[dark] = 1
    return avoid_colour_key(Image.fromarray(out, "RGB"))


# --------------------------------------------------------------------------- banner

BANNER_W, BANNER_H = 251, 37  # the settings dialog's picture box, at 96 DPI


def banner(seed=41, scale=1):
    """The settings dialog's banner at the size of its box, or at `scale` times it for
    screens above 96 DPI: the same random draws laid out at the larger size, the title
    set in a font of the larger size (so the double-size banner is no blown-up copy)."""
    rng = rng_for(seed)
    s = scale
    w, h = BANNER_W * s, BANNER_H * s
    x = np.linspace(0, 1, w, dtype=np.float32)[None, :]
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    left, right = colour("2a2f6b"), colour("5b2f78")
    bg = mix(left[None, None, :], right[None, None, :], np.broadcast_to(smoothstep(0, 1, x), (h, w)))
    bg = bg * (1.08 - 0.22 * y)[..., None]
    # A soft sheen along the top.
    bg = mix(bg, np.ones(3, np.float32), (0.10 * np.exp(-((y - 0.1) / 0.18) ** 2)) * np.ones((h, w)))
    # Soft out-of-focus discs in the colours of the balls drift along the right.
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    for k in range(7):
        cx, cy = rng.uniform(172, 248) * s, rng.uniform(2, 35) * s
        rad = rng.uniform(5, 13) * s
        disc = smoothstep(rad, rad - 1.5 * s, np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2))
        bg = mix(bg, BALL_COLOURS[k % 4][None, None, :], disc * rng.uniform(0.10, 0.22))
    img = to_image(bg, rng, dither=0.6)

    # Four small balls on the left, the colours of the game.
    for i in range(4):
        b = ball(i, 14 * s)
        mask = Image.fromarray((np.asarray(b).max(axis=-1) > 0).astype(np.uint8) * 255)
        bx = (9 + (i % 2) * 13) * s
        by = (4 + (i // 2) * 15) * s
        img.paste(b, (bx, by), mask)

    d = ImageDraw.Draw(img)
    title = "ぽむらんセーバー"
    font = ImageFont.truetype(GOTHIC, 24 * s)
    box = d.textbbox((0, 0), title, font=font, stroke_width=s)
    tx = 46 * s
    ty = (h - (box[3] - box[1])) // 2 - box[1]
    shadow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shadow).text((tx + 2 * s, ty + 2 * s), title, font=font, fill=200, stroke_width=s, stroke_fill=200)
    sh = blur(np.asarray(shadow, np.float32) / 255.0, 1.2 * s)
    arr = np.asarray(img, np.float32) * (1.0 - 0.6 * sh[..., None])
    img = Image.fromarray(np.clip(np.rint(arr), 0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(img)
    d.text((tx, ty), title, font=font, fill=(255, 246, 214), stroke_width=s, stroke_fill=(255, 246, 214))
    # A thin gold rule under the title.
    tw = box[2] - box[0]
    d.line([(tx, h - 4 * s), (tx + tw, h - 4 * s)], fill=(214, 178, 92), width=s)
    return avoid_colour_key(img)


# --------------------------------------------------------------------------- preview

def preview(background, well, balls, size=(370, 277)):
    """A view of the running screen at 1024 x 768, scaled down: three finished
    rows with their reading and meaning bars, a row being filled and a ball on
    its way down."""
    sw, sh = 1024, 768
    screen = background.resize((sw, sh), Image.LANCZOS).convert("RGB")
    R = (sw - 250) // 3
    rows = (sh - 100) // 50
    top_row = rows - 1
    inner_h = rows * 50
    inner_left, inner_top = R + 30, sh - inner_h - 10
    frame = well.resize((230, inner_h + 10), Image.BICUBIC)
    frame_mask = Image.fromarray(((np.asarray(frame).max(axis=-1) > 8) * 255).astype(np.uint8))
    screen.paste(frame, (inner_left - 15, inner_top), frame_mask)

    letter_font = ImageFont.truetype(MINCHO, 28)
    reading_font = ImageFont.truetype(MINCHO, 24)
    meaning_font = ImageFont.truetype(MINCHO, 20)
    d = ImageDraw.Draw(screen)

    def put_ball(row, col, ch, colour_index):
        x = inner_left + 50 * col
        y = inner_top + (top_row - row) * 50
        b = balls[colour_index]
        screen.paste(b, (x, y), Image.fromarray(((np.asarray(b).max(axis=-1) > 0) * 255).astype(np.uint8)))
        ink = (0, 0, 0) if colour_index in (0, 2) else (255, 255, 255)
        d.text((x + 6, y + 10), ch, font=letter_font, fill=ink, stroke_width=1, stroke_fill=ink)

    def bars(row, reading, meaning):
        y = inner_top + (top_row - row) * 50
        d.rectangle([20, y, 20 + R - 1, y + 49], fill=(0, 128, 0))
        tw = d.textlength(reading, font=reading_font)
        d.text((20 + R - tw, y), reading, font=reading_font, fill=(255, 255, 0))
        left = inner_left - 15 + 230
        d.rectangle([left, y, left + 2 * R - 1, y + 49], fill=(128, 0, 128))
        line, lines = "", []
        for ch in meaning:
            if d.textlength(line + ch, font=meaning_font) > 2 * R:
                lines.append(line)
                line = ""
            line += ch
        lines.append(line)
        for i, text in enumerate(lines[:2]):
            d.text((left, y + i * 22), text, font=meaning_font, fill=(255, 255, 255))

    finished = [
        ("一心不乱", [2, 0, 3, 1], "いっしんふらん", "ひとつの事に心を集中し、ほかの事に心を乱されないこと。"),
        ("海千山千", [1, 2, 2, 0], "うみせんやません", "長い経験を積み、世の中の表も裏も知りつくしていること。"),
        ("千紫万紅", [3, 0, 1, 1], "せんしばんこう", "色とりどりの花が一面に咲きみだれているさま。"),
    ]
    for row, (idiom, colours, reading, meaning) in enumerate(finished):
        for col, ch in enumerate(idiom):
            put_ball(row, col, ch, colours[col])
        bars(row, reading, meaning)
    put_ball(3, 0, "気", 0)
    put_ball(3, 2, "壮", 3)
    put_ball(7, 1, "宇", 2)
    return screen.resize(size, Image.LANCZOS)
