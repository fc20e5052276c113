// The orientation a camera records in a photo's EXIF data (TIFF tag 0x0112): how the stored
// rows must be turned or mirrored to show the picture upright. A phone held upright stores
// its photo landscape and says 6 (turn a quarter clockwise) or 8; upside down it says 3.
// JPEG files carry the EXIF data in an APP1 segment that starts "Exif\0\0"; PNG files in an
// eXIf chunk, which holds the TIFF data alone (some writers keep the "Exif\0\0" there too).
#pragma once
#include <string_view>

namespace platform {

// The orientation, 1 to 8, of EXIF data: a TIFF header ("II" or "MM") and its first
// directory, or the same after "Exif\0\0". Data without the tag, with a value outside 1..8
// or that is damaged answer 1 (as stored): a picture is never refused for its EXIF data.
int ExifOrientation(std::string_view exif);

}  // namespace platform
