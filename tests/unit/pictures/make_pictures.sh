#!/usr/bin/env bash
# Makes the small WebP, HEIC and AVIF pictures the unit tests decode, with the formats' own
# encoders (Debian's webp, libheif-examples and libavif-bin), from one 32 x 16 picture of
# four flat quarters: dark red, green, blue and light grey (the grey half transparent in
# the picture with alpha). Run it again only to change them; they are committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
from PIL import Image
out = sys.argv[1]
colours = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (230, 230, 230)]
for alpha in (False, True):
    img = Image.new('RGBA', (32, 16))
    for y in range(16):
        for x in range(32):
            c = colours[(y // 8) * 2 + x // 16]
            img.putpixel((x, y), c + ((128 if alpha and c == colours[3] else 255),))
    (img if alpha else img.convert('RGB')).save(f'{out}/quarters{"_alpha" if alpha else ""}.png')
# Smooth gradients of every hue, for comparing a picture reduced before its colour
# conversion with one reduced after it.
img = Image.new('RGB', (64, 32))
for y in range(32):
    for x in range(64):
        img.putpixel((x, y), (x * 4, 255 - y * 8, (x * 2 + y * 4) % 256))
img.save(f'{out}/gradient.png')
PY
# A Display P3 profile (P3 primaries, D65, the sRGB curve), made with Little CMS.
cat > "$tmp/p3.c" <<'C'
#include <lcms2.h>
int main(int argc, char** argv) {
  cmsCIExyY white = {0.3127, 0.3290, 1};
  cmsCIExyYTRIPLE p3 = {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
  double srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(0, 4, srgb);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  return !cmsSaveProfileToFile(cmsCreateRGBProfile(&white, &p3, curves), argv[1]);
}
C
cc -o "$tmp/p3" "$tmp/p3.c" -llcms2
"$tmp/p3" "$tmp/p3.icc"
cwebp -quiet -q 90 "$tmp/quarters.png" -o quarters.webp
cwebp -quiet -lossless -exact "$tmp/quarters_alpha.png" -o quarters_alpha_lossless.webp
heif-enc -q 90 -p chroma=444 "$tmp/quarters.png" -o quarters.heic
heif-enc -q 95 "$tmp/gradient.png" -o gradient.heic
avifenc -j 1 --min 0 --max 8 "$tmp/gradient.png" gradient.avif >/dev/null
# The same pixels tagged with the Display P3 profile, as an iPhone tags its photos (heif-enc
# carries the PNG's iCCP into the file's colour box).
/usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], icc_profile=open(sys.argv[3], 'rb').read())" \
  "$tmp/quarters.png" "$tmp/quarters_p3.png" "$tmp/p3.icc"
heif-enc -q 90 -p chroma=444 "$tmp/quarters_p3.png" -o quarters_p3.heic
avifenc -j 1 -y 444 --min 0 --max 8 "$tmp/quarters.png" quarters.avif >/dev/null
avifenc -j 1 -y 444 --min 0 --max 8 "$tmp/quarters_alpha.png" quarters_alpha.avif >/dev/null
# Turned a quarter anticlockwise, then left and right exchanged, by the file's irot and imir.
avifenc -j 1 -y 444 --min 0 --max 8 --irot 1 --imir 1 "$tmp/quarters.png" quarters_irot1_imir1.avif >/dev/null
avifenc -j 1 -y 444 --min 0 --max 8 --icc "$tmp/p3.icc" "$tmp/quarters.png" quarters_p3.avif >/dev/null
cp "$tmp/p3.icc" display_p3.icc
