// Where each graphic control of a form is and whether it shows, in z-order, kept together
// in one array that the controls read and write through their index. Painting a small
// area and finding the control under the pointer scan this array, and visit only the few
// control objects the area touches: a repaint comes after the program has slept, and
// visiting every one of hundreds of control objects then costs a cache miss each.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

struct ControlPlace {
  Rect bounds;
  bool visible = true;
};

class ControlPlaces {
 public:
  size_t Add() {
    places_.emplace_back();
    return places_.size() - 1;
  }
  ControlPlace& operator[](size_t index) { return places_[index]; }
  const ControlPlace& operator[](size_t index) const { return places_[index]; }
  size_t size() const { return places_.size(); }

 private:
  std::vector<ControlPlace> places_;
};

}  // namespace platform
