// The part of a GTK dialog the dialog paints itself, below its widgets: its colour, the
// labels, the pictures and each radio group's face, frame and caption.
#pragma once
#include <cairo.h>

#include "platform/controls/dialog_form.h"

namespace platform::gtk {

// Paints `form` in device pixels onto `cr`, whose units are logical pixels `scale` device
// pixels wide.
void PaintDialogSurface(cairo_t* cr, DialogForm& form, int scale);

}  // namespace platform::gtk
