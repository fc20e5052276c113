"""The three sound effects, synthesised: 16-bit PCM mono at 22050 Hz.

appear:  a soft wooden tick when a ball comes into view (about 80 ms)
row:     a bright two-note chime when a row of four is complete (about 0.6 s)
clear:   a shimmering downward sweep while the well clears (about 1.5 s)
"""
import io
import wave

import numpy as np

RATE = 22050
PEAK = 0.5  # loudest sample as a fraction of full scale: modest, never clipping


def _t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def _fade(signal, seconds=0.004):
    """Short fades at both ends so no sound starts or stops with a click."""
    n = min(int(RATE * seconds), len(signal) // 2)
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n))
    signal[:n] *= ramp
    signal[-n:] *= ramp[::-1]
    return signal


def _lowpass(signal, cutoff):
    """One-pole low-pass filter; `cutoff` in Hz, a number or one per sample."""
    a = np.exp(-2 * np.pi * np.broadcast_to(np.asarray(cutoff, np.float64), signal.shape) / RATE)
    out = np.empty_like(signal)
    acc = 0.0
    for i, x in enumerate(signal):
        acc = (1 - a[i]) * x + a[i] * acc
        out[i] = acc
    return out


def _bell(t, freq, decay, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.06))):
    out = np.zeros_like(t)
    for ratio, amp in partials:
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t * decay * (0.7 + 0.5 * ratio))
    return out


def appear(seed=5):
    rng = np.random.Generator(np.random.PCG64(seed))
    t = _t(0.08)
    # A pitched knock falling from 1400 to 900 Hz, with a breath of filtered noise.
    freq = 900 + 500 * np.exp(-t / 0.012)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.sin(phase) * np.exp(-t / 0.018)
    noise = _lowpass(rng.normal(0, 1, len(t)), 3000) * np.exp(-t / 0.006) * 0.6
    attack = np.minimum(1.0, t / 0.0015)
    return _fade((tone + noise) * attack, 0.002)


def row_done():
    t = _t(0.62)
    # Two bell notes a fifth apart (E6 then B6), the second after 90 ms.
    first = _bell(t, 1318.5, 7.0)
    second = np.zeros_like(t)
    start = int(0.09 * RATE)
    second[start:] = _bell(t[:-start], 1975.5, 6.0) * np.minimum(1.0, t[:-start] / 0.002)
    shimmer = np.sin(2 * np.pi * 2637 * t) * np.exp(-t * 12) * 0.15
    attack = np.minimum(1.0, t / 0.002)
    return _fade((first * 0.8 + second + shimmer) * attack)


def clearing(seed=7):
    rng = np.random.Generator(np.random.PCG64(seed))
    t = _t(1.5)
    # A glissando sliding down two octaves with a gentle vibrato, under a soft
    # rush of noise and a sprinkle of small bell sparkles.
    f = 1760 * 2 ** (-2 * (t / t[-1]) ** 0.8)
    f *= 1 + 0.006 * np.sin(2 * np.pi * 6 * t)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    env = np.minimum(1.0, t / 0.05) * np.exp(-t * 1.6)
    glide = (np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.12 * np.sin(3 * phase)) * env * 0.7

    # The rush is noise through a band that follows the glide down.
    noise = rng.normal(0, 1, len(t))
    band = _lowpass(_lowpass(noise, f * 1.5), f * 1.5) - _lowpass(noise, f * 0.4)
    rush = band / np.max(np.abs(band)) * np.sin(np.pi * np.clip(t / 1.5, 0, 1)) ** 1.5 * 0.25

    sparkle = np.zeros_like(t)
    for _ in range(14):
        start = rng.uniform(0.0, 1.1)
        i = int(start * RATE)
        tt = t[:len(t) - i]
        freq = rng.uniform(2200, 4200) * (1 - 0.35 * start / 1.1)
        sparkle[i:] += np.sin(2 * np.pi * freq * tt) * np.minimum(1.0, tt / 0.002) * np.exp(-tt * 28) * rng.uniform(0.12, 0.25) * np.exp(-start * 1.2)
    return _fade(glide + rush + sparkle, 0.01)


def to_wav(signal):
    """Scale to the common peak level and encode as a RIFF WAVE file
    (16-byte "fmt " chunk, plain PCM)."""
    signal = np.asarray(signal, np.float64)
    signal = signal / np.max(np.abs(signal)) * PEAK
    pcm = np.rint(signal * 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()
