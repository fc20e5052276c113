// The painted part of a GTK dialog (see dialog_surface_gtk.h), with cairo and Pango.
#include "platform/gtk/dialog_surface_gtk.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <vector>

#include "platform/gtk/gtk_fonts.h"
#include "platform/text/text.h"

namespace platform::gtk {
namespace {

void Fill(cairo_t* cr, const Rect& box, Color color) {
  cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_fill(cr);
}

// Captions break lines at a lone carriage return too, as the design's labels do.
std::string LineBreaks(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out += u'\n';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return ToUtf8(out);
}

// A layout of `text` in `font`, wrapped at `wrapWidth` pixels when that is positive.
PangoLayout* Layout(cairo_t* cr, const std::u16string& text, const Font& font, int wrapWidth) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  FontDescription description = DescribeFont(font);
  pango_layout_set_font_description(layout, description.get());
  pango_layout_set_text(layout, LineBreaks(text).c_str(), -1);
  PangoAttrList* attributes = pango_attr_list_new();
  if (font.style & kUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.style & kStrikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, wrapWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  return layout;
}

void DrawText(cairo_t* cr, PangoLayout* layout, int x, int y, Color color) {
  cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void PaintLabel(cairo_t* cr, DialogForm& form, const Label& label, Rect box) {
  PangoLayout* layout = Layout(cr, label.Caption(), form.ScaledFont(label), label.WordWrap() ? box.width : 0);
  // An auto-sized label was measured by the core's text raster; Pango may need a pixel or
  // two more for the same face, and the caption is not cut for that.
  if (label.AutoSize()) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    box.width = std::max(box.width, width);
    box.height = std::max(box.height, height);
  }
  if (!label.TransparentBackground()) Fill(cr, box, label.BackgroundColor());
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_clip(cr);
  DrawText(cr, layout, box.left, box.top, label.GetFont().color);
  cairo_restore(cr);
  g_object_unref(layout);
}

// The group's face, an etched frame from the middle of its caption down, and the caption
// on a piece of the face 8 pixels in; its items are real radio buttons.
void PaintRadioGroup(cairo_t* cr, DialogForm& form, const RadioGroup& group, const Rect& box) {
  Fill(cr, box, group.BackgroundColor());
  PangoLayout* layout = Layout(cr, group.Caption(), form.ScaledFont(group), 0);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  const double top = box.top + textHeight / 2 + 0.5;
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_rectangle(cr, box.left + 0.5, top, box.width - 2, box.bottom() - top - 1.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, box.left + 1.5, top + 1, box.width - 2, box.bottom() - top - 1.5);
  cairo_stroke(cr);
  const int captionLeft = box.left + form.Scaled(8);
  Fill(cr, Rect{captionLeft, box.top, textWidth + form.Scaled(4), textHeight}, group.BackgroundColor());
  DrawText(cr, layout, box.left + form.Scaled(10), box.top, group.GetFont().color);
  g_object_unref(layout);
}

// The picture comes made at the dialog's DPI, so it is copied pixel for pixel.
void PaintPicture(cairo_t* cr, const Picture& picture, const Rect& box) {
  const Bitmap& shown = picture.Shown();
  if (shown.empty()) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, shown.width());
  // Cairo's RGB24 pixel is our four-byte pixel: 0x00RRGGBB in native byte order.
  std::vector<Color> copy;
  const Color* pixels = shown.data();
  if (!pixels || stride != shown.width() * 4) {
    copy.resize(static_cast<size_t>(stride / 4) * shown.height());
    for (int y = 0; y < shown.height(); ++y) shown.CopyRow(y, &copy[static_cast<size_t>(y) * (stride / 4)]);
    pixels = copy.data();
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<Color*>(pixels)), CAIRO_FORMAT_RGB24, shown.width(), shown.height(),
      stride);
  cairo_set_source_surface(cr, surface, box.left, box.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

void PaintDialogSurface(cairo_t* cr, DialogForm& form, int scale) {
  cairo_save(cr);
  cairo_scale(cr, 1.0 / scale, 1.0 / scale);
  // The system's button face is the theme's own background, which GTK has drawn already.
  if (!form.Style().systemButtonFace) {
    const Size client = form.ScaledClientSize();
    Fill(cr, Rect{0, 0, client.width, client.height}, form.Style().color);
  }
  for (const auto& owned : form.Controls()) {
    WindowControl& control = *owned;
    if (!control.Visible()) continue;
    const Rect box = form.ScaledBounds(control);
    switch (control.Kind()) {
      case ControlKind::RadioGroup:
        PaintRadioGroup(cr, form, static_cast<RadioGroup&>(control), box);
        break;
      case ControlKind::Label:
        PaintLabel(cr, form, static_cast<Label&>(control), box);
        break;
      case ControlKind::Picture:
        PaintPicture(cr, static_cast<Picture&>(control), box);
        break;
      default:
        break;
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::gtk
