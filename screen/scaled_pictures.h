// The screen's form pictures at a DPI above or below 96. Each picture is also built into
// the program at twice its size ("ball0_2x.png" beside "ball0.png"); the larger one is
// area-averaged down (or, on very large screens, up) to the size wanted, keeping the
// transparent key colour exact, so a ball at 150 % is as smooth as at 100 % and shows no
// fringe of the key around it.
#pragma once
#include <memory>
#include <string>

#include "platform/pictures/bitmap.h"

// `name` is the 96-DPI picture's name; its double-size twin is preferred, then the picture
// itself, then a plain rectangle of `fallback` for a program built without pictures.
std::shared_ptr<const platform::Bitmap> ScaledFormPicture(const std::string& name, int width, int height,
                                                          platform::Color key, platform::Color fallback);

// The same for a picture control that stretches its picture to width x height. When that
// size is a whole multiple of the picture's in both directions, every pixel of the
// area-averaged copy lies inside one source pixel and is that pixel, which is just what
// stretching picks: the source itself is given and no copy is made. At 3840 x 2160 and
// 192 DPI the well frame is 460 x 1920, twice the double-size picture's height, and its
// copy would be 3.5 MB of fresh memory, faulted in before the first frame.
std::shared_ptr<const platform::Bitmap> StretchedFormPicture(const std::string& name, int width, int height,
                                                             platform::Color key, platform::Color fallback);
