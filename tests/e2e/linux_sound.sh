#!/usr/bin/env bash
# What the Linux hack plays, heard through SDL's disk driver (tests/e2e/hack_lib.sh):
#   - with "Sound" on, the appear sound (Shutugen.wav) and the row-done sound (Seikai.wav)
#     are found in the captured output (normalised cross-correlation of at least 0.9 with the
#     wave resampled to the device's rate; BallSpeed 1 and a low screen fill the first row
#     within seconds);
#   - with "Sound" 0 and a MIDI song as background music, FluidSynth's rendering of it is
#     captured and is not silent;
#   - with "Sound" on and no usable sound device, the hack plays silently and ends normally.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_sound
# e2e-arch: linux
source "$(dirname "$0")/hack_lib.sh"

e2e_hack_begin linux_sound 1024x450
DATA="$POMU_BUILD/PomuranScrData"
e2e_need "$POMU_HACK" "$DATA/Shutugen.wav" "$DATA/Seikai.wav"

# "match <best correlation with the wave> peak <largest magnitude>" of a capture ($1) and a
# wave file ($2); without a wave only the peak.
analyse() {
  /usr/bin/python3 - "$@" <<'PY'
import sys, wave
import numpy as np
raw = open(sys.argv[1], 'rb').read()
left = np.frombuffer(raw[:len(raw) // 8 * 8], dtype='<f4')[0::2].astype(np.float64)
peak = float(np.abs(left).max()) if left.size else 0.0
if len(sys.argv) < 3:
    print('peak %.3f' % peak)
    sys.exit(0)
w = wave.open(sys.argv[2])
samples = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float64)
if w.getnchannels() == 2:
    samples = samples[0::2]
# The wave at the device's rate, as the mixer converts it.
t = np.arange(int(len(samples) * 44100 / w.getframerate())) * w.getframerate() / 44100
ref = np.interp(t, np.arange(len(samples)), samples)
ref -= ref.mean()
best = 0.0
if left.size > ref.size:
    n = 1 << int(np.ceil(np.log2(left.size + ref.size)))
    corr = np.fft.irfft(np.fft.rfft(left, n) * np.conj(np.fft.rfft(ref, n)), n)[:left.size - ref.size + 1]
    energy = np.convolve(left ** 2, np.ones(ref.size), 'valid')
    norm = np.sqrt(np.maximum(energy, 1e-12) * np.dot(ref, ref))
    best = float(np.max(corr / norm))
print('match %.3f peak %.3f' % (best, peak))
PY
}

match_of() { analyse "$@" | awk '{print $2}'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# --- the effects
e2e_hack_capture_sound "$E2E_DIR/effects.raw"
e2e_hack_settings 'Sound=1' 'BallSpeed=1'
pid=$(e2e_hack_bg -root)
# The first row is done after four balls; the row-done sound is heard then.
for i in $(seq 20); do
  sleep 1
  above "$(match_of "$E2E_DIR/effects.raw" "$DATA/Seikai.wav")" 0.9 && break
done
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
rc=$?
appear=$(match_of "$E2E_DIR/effects.raw" "$DATA/Shutugen.wav")
done_=$(match_of "$E2E_DIR/effects.raw" "$DATA/Seikai.wav")
e2e_log "capture: $(stat -c %s "$E2E_DIR/effects.raw") bytes; appear $appear, row done $done_"
e2e_check "the appear sound is heard ($appear)" above "$appear" 0.9
e2e_check "the row-done sound is heard ($done_)" above "$done_" 0.9
e2e_check "the hack ended normally ($rc)" test "$rc" = 0

# --- the music: a tiny song of a few notes, played by FluidSynth
/usr/bin/python3 - "$E2E_DIR/曲.mid" <<'PY'
import struct, sys
track = b''
for note in (60, 64, 67, 72):
    track += bytes([0, 0x90, note, 100, 0x60, 0x80, note, 0])
track += bytes([0, 0xFF, 0x2F, 0])
song = b'MThd' + struct.pack('>IHHH', 6, 0, 1, 96) + b'MTrk' + struct.pack('>I', len(track)) + track
open(sys.argv[1], 'wb').write(song)
PY
e2e_hack_capture_sound "$E2E_DIR/music.raw"
e2e_hack_settings 'Sound=0' '[BGM]' 'Single=1' "Name=$E2E_DIR/曲.mid"
pid=$(e2e_hack_bg -root)
sleep 5
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
rc=$?
peak=$(analyse "$E2E_DIR/music.raw" | awk '{print $2}')
e2e_log "music capture: $(stat -c %s "$E2E_DIR/music.raw") bytes, peak $peak"
e2e_check "the music is rendered and not silent (peak $peak)" above "$peak" 0.05
e2e_check "the hack with music ended normally ($rc)" test "$rc" = 0

# --- no usable device
export SDL_AUDIODRIVER=no-such-driver
e2e_hack_settings 'Sound=1' 'BallSpeed=1' '[BGM]' 'Single=1' "Name=$E2E_DIR/曲.mid"
pid=$(e2e_hack_bg -root)
sleep 4
e2e_check "without a device the hack plays on" e2e_running "$pid"
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
rc=$?
e2e_check "without a device it ends normally ($rc)" test "$rc" = 0

e2e_end
