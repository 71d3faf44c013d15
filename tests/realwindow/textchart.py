"""A chart of text samples on an X display, drawn by cairo and FreeType as GTK programs draw
text: a word in known pairs of colors, dark on light and light on dark, near 3:1, 4.5:1 and 7:1,
at sizes of 10 to 48 pixels, regular and bold, hinted or not, in grayscale or subpixel
anti-aliasing, at a scale.

Run as a program with "SCALE LEFT TOP RIGHT BOTTOM", it lays the samples out in pages within that
box of the screen, in device pixels, and shows the page whose number it reads on a line of its
input, printing "shown N" once that page is on the screen. It also tells when another program
grabs the pointer over the chart and lets it go, as "grabbed" and "released", so that whoever
drives a check knows the check has begun and ended.
"""

import collections
import sys

WORD = "Readable"
FONT = "Liberation Sans"
# Each pair's text and background. The fourth and the last two contrast exactly as much as their
# threshold; #3973E6 is lighter than its background in blue.
PAIRS = (("767676", "FFFFFF"), ("6B6B6B", "FFFFFF"), ("949494", "FFFFFF"), ("AAAAAA", "FFFFFF"),
         ("595959", "FFFFFF"), ("3973E6", "FFF8E1"), ("F5E0DC", "1E1E2E"), ("FFCC00", "336699"),
         ("9E9E9E", "1A1A1A"), ("8F8F8F", "000000"))
SIZES = (10, 12, 14, 16, 20, 24, 32, 48)
# Between the samples, where no drag begins or ends.
GAP_COLOR = (0x80, 0x80, 0x80)
GAP = 6

Sample = collections.namedtuple("Sample", "text background pixels bold hinted subpixel")


def samples():
    """Every sample, the pairs innermost, so that two samples in a row never share a pair."""
    return [Sample(text, background, pixels, bold, hinted, subpixel)
            for pixels in SIZES for bold in (False, True) for hinted in (True, False)
            for subpixel in (False, True) for text, background in PAIRS]


def rgb_of(code):
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))


def describe(sample, scale):
    return (f"#{sample.text} on #{sample.background}, {sample.pixels} px"
            f"{' bold' if sample.bold else ''}, {'hinted' if sample.hinted else 'unhinted'}, "
            f"scale {scale:g}, {'subpixel' if sample.subpixel else 'grayscale'}")


def _font(context, sample, scale):
    import cairo
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_SUBPIXEL if sample.subpixel else cairo.ANTIALIAS_GRAY)
    options.set_subpixel_order(cairo.SUBPIXEL_ORDER_RGB)
    options.set_hint_style(cairo.HINT_STYLE_FULL if sample.hinted else cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_ON if sample.hinted else cairo.HINT_METRICS_OFF)
    context.set_font_options(options)
    context.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if sample.bold else cairo.FONT_WEIGHT_NORMAL)
    context.set_font_size(sample.pixels * scale)


def _cell_size(context, sample, scale):
    """A sample's box: the word with half its size of background all round."""
    _font(context, sample, scale)
    ascent, descent = context.font_extents()[:2]
    margin = round(sample.pixels * scale / 2)
    return (round(context.text_extents(WORD).x_advance) + 2 * margin,
            round(ascent + descent) + 2 * margin, margin, round(ascent))


def pages(scale, width, height):
    """The samples laid out in rows within width by height device pixels, page after page: a list
    of pages, each a list of (sample, left, top, right, bottom, margin, ascent)."""
    import cairo
    context = cairo.Context(cairo.ImageSurface(cairo.FORMAT_RGB24, 1, 1))
    laid_out, page = [], []
    x = y = row_height = 0
    for sample in samples():
        cell_width, cell_height, margin, ascent = _cell_size(context, sample, scale)
        if x + cell_width > width:
            x, y, row_height = 0, y + row_height + GAP, 0
        if y + cell_height > height:
            laid_out.append(page)
            page, x, y, row_height = [], 0, 0, 0
        page.append((sample, x, y, x + cell_width, y + cell_height, margin, ascent))
        x += cell_width + GAP
        row_height = max(row_height, cell_height)
    laid_out.append(page)
    return laid_out


def _surface(page, scale, width, height):
    import cairo
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    context = cairo.Context(surface)
    context.set_source_rgb(*(channel / 255 for channel in GAP_COLOR))
    context.paint()
    for sample, left, top, right, bottom, margin, ascent in page:
        context.set_source_rgb(*(channel / 255 for channel in rgb_of(sample.background)))
        context.rectangle(left, top, right - left, bottom - top)
        context.fill()
        context.set_source_rgb(*(channel / 255 for channel in rgb_of(sample.text)))
        _font(context, sample, scale)
        context.move_to(left + margin, top + margin + ascent)
        context.show_text(WORD)
    surface.flush()
    return surface


def draw(page, scale, width, height):
    """A page as 32-bit pixels, blue first, as a 24-bit X screen takes them."""
    surface = _surface(page, scale, width, height)
    stride = surface.get_stride()
    data = bytes(surface.get_data())
    return b"".join(data[y * stride:y * stride + width * 4] for y in range(height))


def save_sample(sample, scale, path):
    """One sample alone, as a PNG file: what a desktop gives for a screenshot of it."""
    import cairo
    width, height, margin, ascent = _cell_size(
        cairo.Context(cairo.ImageSurface(cairo.FORMAT_RGB24, 1, 1)), sample, scale)
    _surface([(sample, 0, 0, width, height, margin, ascent)], scale, width, height).write_to_png(
        path)


def show(scale, left, top, right, bottom):
    import select
    from Xlib import X, display

    width, height = right - left, bottom - top
    laid_out = pages(scale, width, height)
    connection = display.Display()
    screen = connection.screen()
    window = screen.root.create_window(
        left, top, width, height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
        override_redirect=True, event_mask=X.EnterWindowMask | X.LeaveWindowMask)
    # The page is the window's background: the X server itself fills in whatever another window
    # uncovers, so that no one ever reads a part not yet drawn again.
    page = window.create_pixmap(width, height, screen.root_depth)
    gc = page.create_gc()
    window.map()
    connection.sync()
    # Rows at a time, within the X server's largest request.
    rows = max(1, 200_000 // (width * 4))
    while True:
        # Events read along with a reply wait in the connection's queue, where select cannot see
        # them: the queue is looked at often.
        readable, _, _ = select.select([sys.stdin, connection.fileno()], [], [], 0.01)
        if sys.stdin in readable:
            line = sys.stdin.readline()
            if not line:
                return 0
            number = int(line)
            pixels = draw(laid_out[number], scale, width, height)
            for y in range(0, height, rows):
                count = min(rows, height - y)
                page.put_image(gc, 0, y, width, count, X.ZPixmap, screen.root_depth, 0,
                               pixels[y * width * 4:(y + count) * width * 4])
            window.change_attributes(background_pixmap=page)
            window.clear_area()
            connection.sync()
            print(f"shown {number}", flush=True)
        while connection.pending_events():
            event = connection.next_event()
            if event.type == X.LeaveNotify and event.mode == X.NotifyGrab:
                print("grabbed", flush=True)
            elif event.type == X.EnterNotify and event.mode == X.NotifyUngrab:
                print("released", flush=True)


if __name__ == "__main__":
    sys.exit(show(float(sys.argv[1]), *(int(n) for n in sys.argv[2:6])))
