"""Shared helpers: smooth noise, colour mixing, conversion to 8-bit pictures.

Every generator takes a numpy Generator made from a fixed seed, so running the
script twice gives byte-identical files.
"""
import numpy as np
from PIL import Image

# The screen window uses pure blue as its colour key: any pixel of exactly this
# colour would show the desktop through the picture, so no asset may contain it.
COLOUR_KEY = (0, 0, 255)


def rng_for(seed):
    return np.random.Generator(np.random.PCG64(seed))


def smooth_grid(rng, width, height, cell):
    """Value noise in 0..1: random values on a grid of `cell` pixels, bicubically
    interpolated to width x height."""
    gw = width // cell + 4
    gh = height // cell + 4
    grid = rng.random((gh, gw)).astype(np.float32)
    img = Image.fromarray(grid, "F").resize((gw * cell, gh * cell), Image.BICUBIC)
    arr = np.asarray(img, dtype=np.float32)
    ox = cell + int(rng.integers(0, cell))
    oy = cell + int(rng.integers(0, cell))
    return arr[oy:oy + height, ox:ox + width]


def fbm(rng, width, height, cell, octaves=5, persistence=0.5):
    """Fractal noise normalised to 0..1, coarsest features of about `cell` pixels."""
    total = np.zeros((height, width), np.float32)
    amp = 1.0
    norm = 0.0
    c = cell
    for _ in range(octaves):
        if c < 1:
            break
        total += amp * smooth_grid(rng, width, height, max(1, int(c)))
        norm += amp
        amp *= persistence
        c /= 2
    total /= norm
    lo, hi = float(total.min()), float(total.max())
    return (total - lo) / max(hi - lo, 1e-6)


def fbm1d(rng, length, period, octaves=6, persistence=0.5):
    """One-dimensional fractal noise in about -1..1 for silhouettes."""
    x = np.arange(length, dtype=np.float64)
    total = np.zeros(length)
    amp = 1.0
    p = float(period)
    for _ in range(octaves):
        n = int(length / p) + 3
        pts = rng.uniform(-1, 1, n)
        t = x / p
        i = np.floor(t).astype(int)
        f = t - i
        # cubic Hermite through neighbouring points (Catmull-Rom)
        p0, p1, p2, p3 = pts[np.maximum(i - 1, 0)], pts[i], pts[i + 1], pts[np.minimum(i + 2, n - 1)]
        total += amp * (p1 + 0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0))))
        amp *= persistence
        p /= 2
        if p < 2:
            break
    return total


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    """Blend colour arrays a and b (..., 3) by t (...,) or scalar."""
    t = np.asarray(t, dtype=np.float32)
    if t.ndim and t.shape[-1] != 3:
        t = t[..., None]
    return a + (b - a) * t


def colour(hexstr):
    hexstr = hexstr.lstrip("#")
    return np.array([int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


def to_image(rgb, rng=None, dither=1.0):
    """Float RGB 0..1 to an 8-bit PIL image; a little noise breaks up gradient banding."""
    arr = np.asarray(rgb, np.float32) * 255.0
    if rng is not None and dither > 0:
        arr = arr + rng.normal(0.0, dither, arr.shape).astype(np.float32)
    out = np.clip(np.rint(arr), 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGB")


def avoid_colour_key(img):
    """Nudge any pixel that equals the window's colour key off it."""
    arr = np.array(img)
    hit = np.all(arr == np.array(COLOUR_KEY, np.uint8), axis=-1)
    arr[hit, 2] = 254
    return Image.fromarray(arr, "RGB")


def supersampled_mask(size, scale, draw_fn):
    """Draw shapes with PIL at `scale` times the size, then average down: an
    anti-aliased coverage mask 0..1 of the given size."""
    from PIL import ImageDraw
    w, h = size
    big = Image.new("L", (w * scale, h * scale), 0)
    draw_fn(ImageDraw.Draw(big), scale)
    small = big.resize((w, h), Image.BOX)
    return np.asarray(small, np.float32) / 255.0


def blur(arr, sigma):
    """Separable Gaussian blur of a float array (H, W), edges clamped."""
    if sigma <= 0:
        return arr
    r = int(np.ceil(sigma * 3))
    k = np.exp(-0.5 * (np.arange(-r, r + 1) / sigma) ** 2)
    k = (k / k.sum()).astype(np.float32)
    out = np.pad(arr, ((0, 0), (r, r)), mode="edge")
    out = sum(k[i] * out[:, i:i + arr.shape[1]] for i in range(2 * r + 1))
    out = np.pad(out, ((r, r), (0, 0)), mode="edge")
    return sum(k[i] * out[i:i + arr.shape[0], :] for i in range(2 * r + 1)).astype(np.float32)
