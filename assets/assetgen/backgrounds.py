"""The two built-in background pictures (1920 x 1080), drawn procedurally.

dawn_mountains: layered ridges fading into valley mist under a dawn sky.
ink_bamboo:     an ink-wash bamboo grove on washi paper with a red seal.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

from .common import (colour, fbm, fbm1d, mix, rng_for, smooth_grid, smoothstep,
                     supersampled_mask, to_image, avoid_colour_key, blur)

W, H = 1920, 1080
SUN_X = 0.70


# --------------------------------------------------------------------------- dawn

def _sky(rng, sun_y):
    y = np.linspace(0.0, 1.0, H, dtype=np.float32)[:, None]
    x = np.linspace(0.0, 1.0, W, dtype=np.float32)[None, :]
    stops = [
        (0.00, colour("2b3356")),
        (0.18, colour("4a4d78")),
        (0.34, colour("8a7a9e")),
        (0.46, colour("d7a3a2")),
        (0.55, colour("f4c7a0")),
        (0.62, colour("fbe2bd")),
        (1.00, colour("fdebcf")),
    ]
    sky = np.zeros((H, 1, 3), np.float32)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        t = smoothstep(p0, p1, y)
        inside = (y >= p0) & (y <= p1)
        sky = np.where(inside[..., None] if inside.ndim == 2 else inside,
                       mix(c0, c1, t[..., 0] if t.ndim == 3 else t), sky)
    sky = np.broadcast_to(sky, (H, W, 3)).copy()

    # Glow of the rising sun, right of the middle and low in the sky.
    sx, sy = SUN_X, sun_y
    dx = (x - sx) * (W / H)
    dy = y - sy
    d = np.sqrt(dx * dx + dy * dy)
    glow = np.exp(-(d / 0.22) ** 2) * 0.55 + np.exp(-(d / 0.07) ** 2) * 0.35
    sky = mix(sky, colour("fff4dc"), np.clip(glow, 0, 1))
    disc = smoothstep(0.030, 0.026, d)
    sky = mix(sky, colour("fffaf0"), disc * 0.9)

    # Thin streaks of cloud lit from below.
    streak = fbm(rng, W // 8, H, 60, octaves=5)
    streak = np.asarray(Image.fromarray(streak, "F").resize((W, H), Image.BICUBIC))
    band = smoothstep(0.12, 0.26, y) * smoothstep(0.50, 0.36, y)
    cloud = smoothstep(0.55, 0.85, streak) * band
    tint = mix(colour("e9b7b4"), colour("fbd9bd"), smoothstep(0.2, 0.5, np.broadcast_to(y, (H, W))))
    sky = mix(sky, tint, cloud * 0.55)
    return sky


def _ridge_line(rng, base, amp, period, roughness, peaks):
    line = fbm1d(rng, W, period, octaves=7, persistence=roughness)
    line = line / max(np.abs(line).max(), 1e-6)
    xs = np.arange(W, dtype=np.float64)
    for cx, height, width in peaks:
        line += height * np.exp(-((xs - cx * W) / (width * W)) ** 2)
    return base - amp * line  # y of the ridge top at each column


def _pine_mask(rng, ridge, scale, groups):
    """Silhouettes of conifers standing in groups along a ridge."""
    def tree(d, s, x, top, h):
        w = h * rng.uniform(0.26, 0.34)
        tiers = int(rng.integers(5, 8))
        lean = rng.uniform(-0.04, 0.04) * h
        for k in range(tiers):
            ty = top - h + k * h / tiers
            by = min(top - h + (k + 1.7) * h / tiers, top + 4)
            hw = w * (0.15 + 0.85 * (k + 1) / tiers) / 2 * rng.uniform(0.85, 1.15)
            cx = x + lean * (1 - k / tiers)
            d.polygon([(cx * s, ty * s), ((x - hw) * s, by * s), ((x + hw) * s, by * s)], fill=255)
        d.rectangle([(x - 1.0) * s, (top - 6) * s, (x + 1.0) * s, (top + 8) * s], fill=255)

    def draw(d, s):
        for _ in range(groups):
            centre = rng.uniform(0, W)
            count = int(rng.integers(2, 9))
            spread = count * rng.uniform(9, 16) * scale
            for _ in range(count):
                x = centre + rng.normal(0, spread / 2)
                if not 2 <= x < W - 2:
                    continue
                near = np.exp(-((x - centre) / max(spread, 1)) ** 2)
                h = scale * rng.uniform(30, 50) * (0.6 + 0.6 * near)
                tree(d, s, x, ridge[int(x)] + 2, h)
    return supersampled_mask((W, H), 3, draw)


def dawn_mountains(seed=20240601):
    rng = rng_for(seed)
    yy = np.arange(H, dtype=np.float32)[:, None]
    mist = colour("f6e2d2")

    layers = [
        # base y, amplitude, period, roughness, colour, mist length, mist amount, peaks
        (600, 70, 520, 0.50, colour("b9a7b8"), 120, 0.55, [(0.18, 0.9, 0.06), (0.45, 0.5, 0.08)]),
        (660, 60, 420, 0.52, colour("9b8aa3"), 110, 0.60, [(0.85, 0.8, 0.07)]),
        (730, 55, 360, 0.52, colour("7a6d8c"), 100, 0.62, [(0.30, 0.6, 0.05)]),
        (810, 50, 300, 0.55, colour("5a5473"), 90, 0.60, []),
        (900, 45, 260, 0.55, colour("3d3c57"), 90, 0.50, [(0.62, 0.5, 0.05)]),
        (1000, 40, 220, 0.55, colour("262a3e"), 70, 0.30, []),
    ]
    ridges = [_ridge_line(rng, base, amp, period, rough, peaks)
              for base, amp, period, rough, _, _, _, peaks in layers]
    # The sun has just risen: its disc stands a little above the farthest crest.
    img = _sky(rng, (ridges[0][int(SUN_X * W)] - 18) / H)
    for ridge, (base, amp, period, rough, col, mlen, mamt, peaks) in zip(ridges, layers):
        cover = np.clip(yy - ridge[None, :] + 0.5, 0.0, 1.0)
        # Texture: faint vertical variation like ink gradation on the slopes.
        tex = fbm(rng, W, H, 90, octaves=4) - 0.5
        depth = yy - ridge[None, :]
        # The mist follows the broad land form, not every notch of the crest:
        # measured from the exact crest it would streak each column differently.
        broad = np.convolve(np.pad(ridge, 60, mode="edge"), np.hanning(121) / np.hanning(121).sum(), mode="same")[60:-60]
        fade = smoothstep(0.0, mlen * 1.8, yy - broad[None, :]) * mamt
        body = col[None, None, :] * (1.0 + 0.06 * tex[..., None])
        # Crests near the sun are rimmed with a thin line of light.
        near_sun = np.exp(-((np.arange(W) - SUN_X * W) / 420.0) ** 2)[None, :]
        rim = near_sun * np.exp(-np.maximum(depth, 0) / 2.5)
        body = mix(body, colour("ffe3c4"), rim * 0.35)
        body = mix(body, mist, fade)
        img = mix(img, body, cover)
        if ridge is ridges[-2]:
            # Smaller trees on the second ridge, softened by the air between.
            far_trees = _pine_mask(rng, ridge, 0.7, 9)
            img = mix(img, col * 0.9, far_trees)

        # A band of mist lying in the valley in front of this ridge.
        haze = np.exp(-((yy - (base + amp * 0.2)) / (mlen * 0.9)) ** 2)
        wisps = fbm(rng, W // 6, H, 50, octaves=4)
        wisps = np.asarray(Image.fromarray(wisps, "F").resize((W, H), Image.BICUBIC))
        img = mix(img, mist, np.clip(haze * (0.18 + 0.35 * wisps), 0, 1) * 0.6)

    trees = _pine_mask(rng, ridges[-1], 1.2, 11)
    img = mix(img, colour("1d2133"), trees * 0.92)

    # A few birds far away against the bright sky.
    def birds(d, s):
        for bx, by, span in [(1180, 380, 14), (1215, 366, 11), (1236, 392, 9), (1268, 374, 8)]:
            pts = [(bx - span, by - span * 0.35), (bx - span * 0.45, by - span * 0.45), (bx, by),
                   (bx + span * 0.45, by - span * 0.45), (bx + span, by - span * 0.3)]
            d.line([(px * s, py * s) for px, py in pts], fill=255, width=int(1.6 * s), joint="curve")
    bird = supersampled_mask((W, H), 4, birds)
    img = mix(img, colour("4a4158"), bird * 0.75)

    # Gentle vignette.
    xn = np.linspace(-1, 1, W, dtype=np.float32)[None, :]
    yn = np.linspace(-1, 1, H, dtype=np.float32)[:, None]
    vig = 1.0 - 0.10 * np.clip(xn * xn * 0.8 + yn * yn * 0.6, 0, 1)
    img = img * vig[..., None]
    return avoid_colour_key(to_image(img, rng, dither=0.8))


# --------------------------------------------------------------------------- bamboo

PAPER = colour("efe8d8")
INK = colour("1b1c22")
SEAL_RED = colour("b8322a")
SEAL_FONT = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"


def _washi(rng):
    """Warm handmade paper: broad blotches, fine fibres and grain."""
    blot = fbm(rng, W, H, 320, octaves=5) - 0.5
    paper = PAPER[None, None, :] * (1.0 + 0.035 * blot[..., None])

    fibre_img = Image.new("L", (W, H), 128)
    d = ImageDraw.Draw(fibre_img)
    for _ in range(2600):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        length = rng.uniform(15, 70)
        angle = rng.uniform(0, np.pi)
        bend = rng.uniform(-0.6, 0.6)
        pts = []
        for k in range(6):
            t = k / 5
            a = angle + bend * t
            pts.append((x + np.cos(a) * length * t, y + np.sin(a) * length * t))
        d.line(pts, fill=int(128 + rng.choice([-1, 1], p=[0.3, 0.7]) * rng.uniform(6, 16)), width=1)
    fibres = np.asarray(fibre_img.filter(ImageFilter.GaussianBlur(0.7)), np.float32) / 128.0 - 1.0
    paper = paper * (1.0 + 0.35 * fibres[..., None])

    # Light falls off a little towards the edges, as on a hung scroll.
    xn = np.linspace(-1, 1, W, dtype=np.float32)[None, :]
    yn = np.linspace(-1, 1, H, dtype=np.float32)[:, None]
    paper = paper * (1.0 - 0.07 * (xn * xn * 0.7 + yn * yn))[..., None]
    return paper


class _Stalk:
    def __init__(self, rng, x, width, lean, top=-60):
        self.x = x
        self.width = width
        self.lean = lean
        self.bow = rng.uniform(-18, 18)
        self.top = top
        # Node heights from the ground up: segments grow longer towards the top.
        nodes = []
        y = H + rng.uniform(0, 80)
        seg = rng.uniform(95, 130) * width / 30.0 + 40
        while y > top:
            nodes.append(y)
            y -= seg * rng.uniform(0.9, 1.15)
            seg *= 1.05
        nodes.append(y)
        self.nodes = nodes

    def centre(self, y):
        t = (H - y) / H
        return self.x + self.lean * (H - y) + self.bow * np.sin(np.pi * t)

    def half_width(self, y):
        return self.width / 2 * (1.0 - 0.22 * np.clip((H - y) / H, 0, 1))


def _paint_stalk(rng, stalk, density):
    """Ink of one stalk into `density`: darker edges, dry-brush streaks along
    its length, a paper gap and a dark knot at every node."""
    ys = np.arange(H, dtype=np.float32)
    cx = stalk.centre(ys)
    hw = stalk.half_width(ys)
    x0 = int(max(0, np.floor((cx - hw).min()) - 12))
    x1 = int(min(W, np.ceil((cx + hw).max()) + 12))
    if x1 <= x0:
        return
    xs = np.arange(x0, x1, dtype=np.float32)[None, :]
    dist = np.abs(xs - cx[:, None])
    cover = np.clip(hw[:, None] - dist + 0.5, 0.0, 1.0)
    u = np.clip(dist / hw[:, None], 0, 1)
    profile = 0.62 + 0.38 * u ** 2.5
    # Dry brush: streaks running along the stalk, strongest on one side.
    across = np.clip((xs - cx[:, None]) / hw[:, None], -1, 1)
    streak_src = fbm(rng, 64, H // 6, 3, octaves=3)
    streak = np.asarray(Image.fromarray(streak_src, "F").resize((64, H), Image.BICUBIC))
    idx = np.clip(((across + 1) / 2 * 63).astype(int), 0, 63)
    dry = streak[np.arange(H)[:, None], idx]
    dry = 1.0 - 0.45 * smoothstep(0.55, 0.9, dry) * (0.4 + 0.6 * (across > 0.1))
    ink = cover * profile * dry

    # Gaps and knots at the nodes.
    for ny in stalk.nodes:
        gap = np.exp(-((ys - ny) / 2.2) ** 2)[:, None]
        ink = ink * (1.0 - 0.95 * gap)
        knot_band = np.exp(-((ys - (ny + 5.0)) / 2.4) ** 2)[:, None]
        knot_cover = np.clip(hw[:, None] * 1.12 - dist + 0.5, 0.0, 1.0)
        ink = np.maximum(ink, knot_cover * knot_band * 1.0)
    region = density[:, x0:x1]
    density[:, x0:x1] = 1.0 - (1.0 - region) * (1.0 - np.clip(ink, 0, 1))


def _leaf_strip(rng, bx, by, angle, length, width, n=16):
    """Outline points of one leaf as pairs (left, right) from base to tip: a
    slim blade, widest a third of the way along, curving slightly."""
    bend = rng.uniform(-0.3, 0.3)
    pairs = []
    mx, my = bx, by
    step = length / n
    for k in range(n + 1):
        t = k / n
        a = angle + bend * t
        if k:
            mx += np.cos(a) * step
            my += np.sin(a) * step
        hwid = width / 2 * np.sin(np.pi / 2 * min(1.0, t / 0.32)) ** 0.8 * (1.0 - t) ** 0.85
        nx, ny = np.cos(a + np.pi / 2), np.sin(a + np.pi / 2)
        pairs.append(((mx + nx * hwid, my + ny * hwid), (mx - nx * hwid, my - ny * hwid)))
    return pairs


def _draw_leaf(d, s, pairs, value):
    """Fill the leaf band by band, the ink thinning towards the tip as a brush
    stroke does."""
    n = len(pairs) - 1
    for k in range(n):
        (l0, r0), (l1, r1) = pairs[k], pairs[k + 1]
        v = int(value * (1.0 - 0.35 * (k / n) ** 1.5))
        d.polygon([(l0[0] * s, l0[1] * s), (l1[0] * s, l1[1] * s), (r1[0] * s, r1[1] * s), (r0[0] * s, r0[1] * s)], fill=v)


def _leaves(rng, stalks, scale, density_range, clusters_per_stalk):
    """Leaf clusters on twigs growing from the upper nodes of the stalks."""
    def draw(d, s):
        for stalk in stalks:
            nodes = [n for n in stalk.nodes if 40 < n < H * 0.72]
            if not nodes:
                continue
            picks = rng.choice(len(nodes), size=min(clusters_per_stalk, len(nodes)), replace=False)
            for i in picks:
                ny = nodes[i]
                side = rng.choice([-1, 1])
                sx = stalk.centre(ny) + side * stalk.half_width(ny) * 0.8
                # A thin twig reaching out and up, bending over at its end.
                tl = rng.uniform(50, 120) * scale
                rise = rng.uniform(0.35, 0.9)
                twig = []
                for k in range(7):
                    t = k / 6
                    twig.append((sx + side * tl * t, ny - tl * rise * t + tl * 0.35 * t * t))
                d.line([(x * s, y * s) for x, y in twig], fill=int(255 * density_range[1]),
                       width=max(1, int(2.0 * scale * s)), joint="curve")
                for _ in range(int(rng.integers(3, 6))):
                    # Leaves hang outward and down from the outer part of the twig, fanning out.
                    ax, ay = twig[int(rng.integers(3, 7))]
                    tilt = rng.uniform(0.15, 1.35)
                    a = tilt if side > 0 else np.pi - tilt
                    length = rng.uniform(100, 175) * scale
                    width = length * rng.uniform(0.11, 0.15)
                    pairs = _leaf_strip(rng, ax, ay, a, length, width)
                    _draw_leaf(d, s, pairs, 255 * rng.uniform(*density_range))
    return supersampled_mask((W, H), 2, draw)


def _seal(size, text):
    """A red square seal with the character cut out in white, its edge worn."""
    rng = rng_for(77)
    img = Image.new("L", (size, size), 0)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2, 2, size - 3, size - 3], radius=6, fill=255)
    font = ImageFont.truetype(SEAL_FONT, int(size * 0.72))
    box = d.textbbox((0, 0), text, font=font)
    tw, th = box[2] - box[0], box[3] - box[1]
    d.text(((size - tw) / 2 - box[0], (size - th) / 2 - box[1]), text, font=font, fill=0)
    mask = np.asarray(img.filter(ImageFilter.GaussianBlur(0.6)), np.float32) / 255.0
    wear = fbm(rng, size, size, 10, octaves=3)
    return mask * (0.72 + 0.28 * smoothstep(0.15, 0.5, wear))


def ink_bamboo(seed=20240602):
    rng = rng_for(seed)
    paper = _washi(rng)
    yy = np.linspace(0, 1, H, dtype=np.float32)[:, None]
    xx = np.linspace(0, 1, W, dtype=np.float32)[None, :]

    # A pale wash of sky with the full moon left as bare paper.
    mx, my, mr = 0.66, 0.22, 0.085
    dm = np.sqrt(((xx - mx) * W / H) ** 2 + (yy - my) ** 2)
    wash = 0.10 * smoothstep(mr, mr + 0.012, dm) * np.exp(-((dm - mr) / 0.45) ** 2)
    wash = wash * (0.75 + 0.5 * fbm(rng, W, H, 260, octaves=4))
    moon = smoothstep(mr + 0.004, mr - 0.002, dm)
    # Mist lying low among the stalks.
    ground = 0.10 * smoothstep(0.62, 1.0, yy) * (0.6 + 0.8 * fbm(rng, W, H, 200, octaves=4))
    density_far = 1.0 - (1.0 - wash) * (1.0 - ground)

    far_stalks = [_Stalk(rng, x, rng.uniform(14, 22), rng.uniform(-0.03, 0.03))
                  for x in [130, 300, 860, 1010, 1130, 1290, 1420, 1560, 1840]]
    mid_stalks = [_Stalk(rng, x, rng.uniform(22, 30), l)
                  for x, l in [(60, 0.02), (1240, -0.015), (1700, 0.035), (1905, -0.03)]]
    near_stalks = [_Stalk(rng, x, w, l)
                   for x, w, l in [(1470, 40, 0.045), (1600, 34, 0.02), (215, 36, -0.02)]]

    far = np.zeros((H, W), np.float32)
    for s in far_stalks:
        _paint_stalk(rng, s, far)
    far = np.maximum(far, _leaves(rng, far_stalks[::2], 0.6, (0.7, 0.95), 2))
    far = blur(far, 3.0) * 0.16

    mid = np.zeros((H, W), np.float32)
    for s in mid_stalks:
        _paint_stalk(rng, s, mid)
    mid = np.maximum(mid, _leaves(rng, mid_stalks, 0.8, (0.75, 1.0), 3))
    mid = blur(mid, 1.3) * 0.42

    near = np.zeros((H, W), np.float32)
    for s in near_stalks:
        _paint_stalk(rng, s, near)
    near = np.maximum(near, _leaves(rng, near_stalks, 1.0, (0.8, 1.0), 4))
    near = blur(near, 0.6) * 0.86

    density = 1.0 - (1.0 - density_far * (1.0 - moon)) * (1.0 - far) * (1.0 - mid) * (1.0 - near)
    # Ink settles into the paper: where it is thin the fibres show through.
    grain = fbm(rng, W, H, 6, octaves=2) - 0.5
    density = np.clip(density * (1.0 + 0.18 * grain), 0, 1)
    moon_tint = mix(PAPER, colour("f6f0df"), 1.0)
    base = mix(paper, paper * 0 + moon_tint, moon * 0.6)
    img = mix(base, INK[None, None, :] * (0.9 + 0.1 * paper / PAPER), density)

    # The painter's seal, low on the left.
    size = 64
    seal = _seal(size, "静")
    sx, sy = 96, H - 150
    region = img[sy:sy + size, sx:sx + size]
    img[sy:sy + size, sx:sx + size] = mix(region, SEAL_RED[None, None, :] * (0.9 + 0.1 * region / PAPER), seal * 0.92)
    return avoid_colour_key(to_image(img, rng, dither=1.2))
