/*
 * Draws laid-out sheets with Pango on a Cairo PDF surface that streams its bytes into the caller's
 * string. The font is checked before any drawing, because a substitute would break the column
 * grid. One layout is then reused for the words of all sheets, and each sheet ends its own page.
 * The PDF is complete only once the surface is finished, so its status is read last.
 */
#include "pdf_filter/pdf_pages.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>

namespace pdf_filter {
namespace {

using platform::column_x;
using platform::kFontSize;
using platform::kPageHeight;
using platform::kPageWidth;
using platform::line_baseline;
using platform::Sheet;
using platform::Word;

// Turns a C release function into a deleter type, so the handles below are released on every
// return path. unique_ptr does not call it for null.
template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Freer<cairo_destroy>>;
using Context = std::unique_ptr<PangoContext, Freer<g_object_unref>>;
using Layout = std::unique_ptr<PangoLayout, Freer<g_object_unref>>;
using Font = std::unique_ptr<PangoFont, Freer<g_object_unref>>;
using FontDescription = std::unique_ptr<PangoFontDescription, Freer<pango_font_description_free>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Freer<cairo_font_options_destroy>>;

// Cairo hands over the PDF in chunks; `pdf` is the string's address given at surface creation, so
// the string must outlive the surface.
cairo_status_t append_to(void* pdf, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A text context whose units are points and whose glyphs stand where the font's advances put
// them, unrounded and unhinted, so that every character stays on its column.
Context grid_context(cairo_t* cr) {
  Context context(pango_cairo_create_context(cr));
  // At 72 dots per inch one point is one unit of the PDF surface.
  pango_cairo_context_set_resolution(context.get(), 72);
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  FontOptions options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context.get(), options.get());
  return context;
}

FontDescription grid_font() {
  FontDescription font(pango_font_description_new());
  pango_font_description_set_family(font.get(), kFontFamily);
  // An absolute size is in device units times PANGO_SCALE and does not depend on the resolution.
  pango_font_description_set_absolute_size(font.get(), kFontSize * PANGO_SCALE);
  return font;
}

// True when the font that the font system gives for the grid font is that font, not a stand-in.
bool font_installed(PangoContext* context, const PangoFontDescription* wanted) {
  Font font(pango_context_load_font(context, wanted));
  if (font == nullptr) return false;
  FontDescription got(pango_font_describe(font.get()));
  // The name belongs to `got` and is valid only while `got` lives.
  const char* family = pango_font_description_get_family(got.get());
  return family != nullptr && std::strcmp(family, kFontFamily) == 0;
}

void draw_sheet(cairo_t* cr, PangoLayout* layout, const Sheet& sheet) {
  for (const Word& word : sheet.words) {
    pango_layout_set_text(layout, word.text.data(), static_cast<int>(word.text.size()));
    // A layout line is drawn from the left end of its baseline, not from its top left corner, so y
    // is the baseline.
    cairo_move_to(cr, column_x(word.column), line_baseline(word.line));
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
  }
}

}  // namespace

std::string render_pdf(const std::vector<Sheet>& sheets, std::string& pdf) {
  Surface surface(cairo_pdf_surface_create_for_stream(append_to, &pdf, kPageWidth, kPageHeight));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "ROOFPDF");
  Cairo cr(cairo_create(surface.get()));
  Context context = grid_context(cr.get());
  FontDescription font = grid_font();
  // On this return `pdf` may still receive bytes when the surface is destroyed; callers must go by
  // the returned text.
  if (!font_installed(context.get(), font.get()))
    return std::string("the font \"") + kFontFamily + "\" is not installed (fonts-noto-cjk)";
  Layout layout(pango_layout_new(context.get()));
  pango_layout_set_font_description(layout.get(), font.get());
  for (const Sheet& sheet : sheets) {
    draw_sheet(cr.get(), layout.get(), sheet);
    // Emits the page and starts an empty one; without it the sheets would be drawn over each
    // other.
    cairo_show_page(cr.get());
  }
  // The drawing context goes first, then finishing writes the rest of the PDF through append_to.
  // An error stays in the surface's status, so one check afterwards is enough.
  cr.reset();
  cairo_surface_finish(surface.get());
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS)
    return std::string("no PDF: ") + cairo_status_to_string(status);
  return "";
}

}  // namespace pdf_filter
