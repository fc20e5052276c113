// Reading what a picture file says about its colours (picture_colour.h) out of the file's
// own containers: the JPEG decoder's APP2 markers, PNG's iCCP, sRGB, gAMA and cHRM chunks,
// and the ICCP chunk of a WebP file. HEIC and AVIF give theirs through their libraries.
#pragma once
#include <string>
#include <string_view>

#include "platform/pictures/picture_colour.h"

struct jpeg_decompress_struct;
struct png_struct_def;
struct png_info_def;

namespace platform {

// Asks the JPEG library to keep the APP2 markers an ICC profile is stored in; call before
// the header is read.
void KeepJpegColourMarkers(jpeg_decompress_struct* info);
// The profile those markers hold (a profile may be split over several markers), after the
// header was read; none when absent or when its pieces do not make one whole profile.
PictureColour JpegColour(jpeg_decompress_struct* info);

// The colours a PNG file states, from its chunks before the pixels. An sRGB chunk wins over
// a profile, and a profile over gAMA and cHRM, the order in which PNG readers take them. A gAMA
// of about 1/2.2 on sRGB's primaries (or without cHRM) is how most tools tag ordinary sRGB
// files, and is taken as sRGB, as browsers show it.
PictureColour PngColour(png_struct_def* png, png_info_def* info);

// The ICCP chunk of a WebP file (RIFF), or nothing. Every chunk's length is checked against
// the bytes there are.
std::string WebpIccProfile(std::string_view bytes);

}  // namespace platform
