// Whether a picture file needs the decoders built on the newer formats' libraries or the
// colour conversion on Little CMS, told from its first bytes by its content, never by its
// name. A program that loads those libraries only when they are wanted (the browser page,
// whose picture decoder is a module of its own) asks this before it decodes the file.
#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

enum class PictureLibraryNeed {
  kNone,     // decoded and shown as it is without them (plain JPEG, PNG or BMP, or not a picture)
  kColour,   // a JPEG or PNG that describes its colours: decoded without them, converted with them
  kDecoder,  // WebP, HEIC or AVIF: not decoded at all without them
};

// How much of a file's start the answer looks at: a JPEG's colour profile follows its EXIF
// block (at most 64 KB) and a thumbnail or two; a PNG's colour chunks precede its pixels.
constexpr size_t kPictureLibraryNeedHead = 256 * 1024;

// From the first bytes of the file (up to kPictureLibraryNeedHead of them). A JPEG with an
// ICC profile in APP2, and a PNG with iCCP, or a gAMA or cHRM that is not sRGB's and no
// sRGB chunk, need the colour conversion, as the decoders read them (icc_profile.h).
PictureLibraryNeed PictureLibraryNeedOf(std::string_view head);

}  // namespace platform
