#pragma once

// The page's side of the layer (dom.js): elements are named by numbers it
// hands out, places and sizes are CSS pixels, colours CSS colour strings.
class ControlPeer;

extern "C" {

// A hidden window frame: caption bar with close box, and a client area. The
// close box comes back to the peer (axes_close_requested).
int dom_make_form(ControlPeer *peer);
// Clicks on it, by mouse or key, come back to the peer (axes_clicked).
int dom_make_button(ControlPeer *peer);
int dom_make_canvas(ControlPeer *peer);
void dom_remove(int element);

// Into the client area of a form, or out of the page with 0.
void dom_set_parent(int element, int parent);
void dom_set_bounds(int element, int left, int top, int width, int height);
// A form's frame: its place and outer size, the width of its borders, the
// height of its caption bar and of its client area below that.
void dom_set_frame(int form, int left, int top, int width, int height, int border, int caption,
                   int clientHeight);
// A button's label; a form's caption, which also names the page.
void dom_set_text(int element, const char *text);
void dom_set_accessible_name(int element, const char *name);
void dom_set_accessible_description(int element, const char *description);
// A CSS property of a form's client area.
void dom_set_client_style(int form, const char *property, const char *value);

// The part of the page a window can be seen in.
int dom_viewport_width();
int dom_viewport_height();
void dom_show(int form, int left, int top);
void dom_hide(int form);
// The elements Tab and Shift+Tab go through inside the form, in order.
void dom_set_tab_order(int form, const int *elements, int count);
void dom_focus(int element);

// The run: waits, with the program's stack kept, until dom_end_run.
void dom_wait_until_closed();
void dom_end_run();

// A CSS system colour as the page shows it now, 0xRRGGBB.
int dom_system_color(const char *name);

// Device pixels per CSS pixel.
double dom_pixel_ratio();
// The raster of a canvas, in device pixels, cleared to transparent.
void dom_canvas_size(int canvas, int width, int height);
// Rectangles in one colour, as one operation on the canvas; the page reads
// them as four ints each.
struct DomRect {
    int x, y, width, height;
};
void dom_fill_rects(int canvas, const DomRect *rects, int count, const char *color);
// Fonts by family, falling back to a plain sans-serif, and size in pixels.
void dom_fill_text(int canvas, int x, int baseline, const char *text, const char *family,
                   double size, const char *color);
// The text's advance, and the font's extent above and below the baseline, in
// the canvas's device pixels.
struct DomTextMetrics {
    double width, ascent, descent;
};
void dom_measure_text(int canvas, const char *text, const char *family, double size,
                      DomTextMetrics *metrics);
}
