"""Pieces of text drawn by cairo and FreeType, as GTK programs draw them, for the text check to
read: text over gradients across and down, over photo-like noise of several strengths, white and
colored text on colored boxes, a band of gradient that begins in the color of a link below it, a
paragraph with a link, and a row of buttons; in three fonts,
regular and bold, at scales 1, 1.5 and 2.

Run as "cairopieces.py FOLDER", it writes into FOLDER, for each piece, the piece as drawn, the
piece with its texts left out, and each text alone on it, as PNG files under FOLDER/shots, and the
table FOLDER/cairo.tsv in the columns of tests/textcheck/chromium.tsv: what was drawn where. The
noise is seeded, so that every run draws the same pieces.
"""

import os
import random
import sys

import cairo

FONTS = ("DejaVu Sans", "Liberation Serif", "Liberation Sans")
SCALES = (1, 1.5, 2)
# The page around each piece, in CSS pixels, as the stored pieces of real pages have.
MARGIN = 8
PAGE = "FFFFFF"


def rgb(code):
    return tuple(int(code[i:i + 2], 16) / 255 for i in (0, 2, 4))


class Text:
    def __init__(self, words, color, left, baseline):
        self.words, self.color, self.left, self.baseline = words, color, left, baseline


class Piece:
    """A piece of a page, in CSS pixels: its size, what lies behind its texts, and the texts."""

    def __init__(self, name, width, height, pixels, background, texts):
        self.name, self.width, self.height = name, width, height
        self.pixels, self.background, self.texts = pixels, background, texts


def gradient(start, end, down, band=None):
    """A gradient over the piece, or over a band of it that many CSS pixels high at its top."""
    def draw(context, width, height, scale):
        if band:
            height = round(band * scale)
        pattern = cairo.LinearGradient(0, 0, 0 if down else width, height if down else 0)
        pattern.add_color_stop_rgb(0, *rgb(start))
        pattern.add_color_stop_rgb(1, *rgb(end))
        context.set_source(pattern)
        context.rectangle(0, 0, width, height)
        context.fill()
    return draw


def noise(base, strength, seed):
    """Soft blotches of a photo, from a coarse grid of random shades smoothed over, and a grain of
    single pixels on them."""
    def draw(context, width, height, scale):
        shades = random.Random(seed)
        cells = cairo.ImageSurface(cairo.FORMAT_RGB24, width // 12 + 2, height // 12 + 2)
        cell = cairo.Context(cells)
        for y in range(cells.get_height()):
            for x in range(cells.get_width()):
                shift = shades.uniform(-strength, strength) / 255
                cell.set_source_rgb(*(min(1, max(0, c + shift)) for c in rgb(base)))
                cell.rectangle(x, y, 1, 1)
                cell.fill()
        context.save()
        context.rectangle(0, 0, width, height)
        context.clip()
        context.scale(width / (cells.get_width() - 1), height / (cells.get_height() - 1))
        context.set_source_surface(cells, -0.5, -0.5)
        context.get_source().set_filter(cairo.FILTER_BILINEAR)
        context.paint()
        context.restore()
        grain = random.Random(seed + 1)
        for _ in range(width * height // 6):
            x, y = grain.randrange(width), grain.randrange(height)
            shift = grain.uniform(-strength, strength) / 2 / 255
            context.set_source_rgba(*(min(1, max(0, c + shift)) for c in rgb(base)), 0.5)
            context.rectangle(x, y, 1, 1)
            context.fill()
    return draw


def boxes(faces):
    """Boxes side by side on the page, each with a face color and rounded corners, laid out in CSS
    pixels."""
    def draw(context, width, height, scale):
        for box in faces(width / scale, height / scale):
            left, top, right, bottom = (round(edge * scale) for edge in box[:4])
            face = box[4]
            radius = 6 * scale
            context.new_sub_path()
            context.arc(right - radius, top + radius, radius, -1.5708, 0)
            context.arc(right - radius, bottom - radius, radius, 0, 1.5708)
            context.arc(left + radius, bottom - radius, radius, 1.5708, 3.1416)
            context.arc(left + radius, top + radius, radius, 3.1416, 4.7124)
            context.close_path()
            context.set_source_rgb(*rgb(face))
            context.fill()
    return draw


def pieces(font, bold):
    """Every kind of piece in one font and weight; the sizes differ from kind to kind, so that
    between them they reach both sides of the large text's threshold."""
    weight = 700 if bold else 400
    made = []

    def add(kind, width, height, pixels, background, texts):
        made.append(Piece(f"cairo/{font}/{weight}/{kind}", width, height, pixels, background,
                          texts))

    add("gradient across", 360, 60, 20, gradient("0D6EFD", "9EC5FE", False),
        [Text("Read the whole line", "FFFFFF", 12, 38)])
    add("gradient down", 360, 70, 28, gradient("1E3A5F", "4A90D9", True),
        [Text("Heading down", "FFFFFF", 12, 46)])
    for strength, pixels in ((24, 16), (64, 24)):
        add(f"noise {strength}", 360, 60, pixels, noise("3C5A78", strength, strength),
            [Text("A line over a photo", "FFFFFF", 12, 38)])
    add("boxes", 420, 50, 16, boxes(lambda w, h: [(0, 0, 130, h, "198754"),
                                                  (145, 0, 275, h, "DC3545"),
                                                  (290, 0, 420, h, "FFC107")]),
        [Text("Saved", "FFFFFF", 14, 31), Text("Removed", "FFFFFF", 159, 31),
         Text("Pending", "212529", 304, 31)])
    add("band above a paragraph", 420, 90, 16, gradient("0D6EFD", "9EC5FE", False, band=50),
        [Text("Start your free trial today", "FFFFFF", 12, 31),
         Text("Read the", "212529", 12, 76), Text("pricing guide", "0D6EFD", 100, 76)])
    add("paragraph with a link", 420, 50, 16, None,
        [Text("Read the notes on", "212529", 0, 20), Text("this page", "0D6EFD", 0, 42)])
    add("buttons", 420, 44, 18, boxes(lambda w, h: [(0, 0, 120, h, "0D6EFD"),
                                                    (140, 0, 260, h, "6C757D"),
                                                    (280, 0, 400, h, "F8F9FA")]),
        [Text("Save", "FFFFFF", 20, 29), Text("Cancel", "FFFFFF", 160, 29),
         Text("Help", "0A58CA", 300, 29)])
    return made


def draw(piece, font, bold, scale, shown):
    """The piece at a scale, its page around it, with the texts whose indices are shown."""
    margin = round(MARGIN * scale)
    width, height = round(piece.width * scale), round(piece.height * scale)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width + 2 * margin, height + 2 * margin)
    context = cairo.Context(surface)
    context.set_source_rgb(*rgb(PAGE))
    context.paint()
    context.translate(margin, margin)
    if piece.background:
        piece.background(context, width, height, scale)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    context.set_font_options(options)
    context.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    context.set_font_size(piece.pixels * scale)
    for index in shown:
        text = piece.texts[index]
        context.set_source_rgb(*rgb(text.color))
        context.move_to(round(text.left * scale), round(text.baseline * scale))
        context.show_text(text.words)
    surface.flush()
    return surface


def main(folder):
    shots = os.path.join(folder, "shots")
    os.makedirs(shots, exist_ok=True)
    rows = ["# cairo " + cairo.cairo_version_string() +
            ": texts drawn by cairo and FreeType (tests/textcheck/cairopieces.py)",
            "# case\tscale\ttext as painted\tcomputed color\tfont size (CSS px)\tfont weight\t"
            "font family\tpiece\tbehind\talone"]
    for font in FONTS:
        for bold in (False, True):
            for piece in pieces(font, bold):
                for scale in SCALES:
                    stem = "-".join(piece.name.split("/")[1:]).replace(" ", "_") + f"-{scale:g}"
                    stem = stem.replace(".", "_")
                    everything = range(len(piece.texts))
                    draw(piece, font, bold, scale, everything).write_to_png(
                        os.path.join(shots, stem + ".png"))
                    draw(piece, font, bold, scale, []).write_to_png(
                        os.path.join(shots, stem + "-behind.png"))
                    for index, text in enumerate(piece.texts):
                        alone = f"{stem}-text{index}.png"
                        draw(piece, font, bold, scale, [index]).write_to_png(
                            os.path.join(shots, alone))
                        rows.append("\t".join([
                            piece.name, f"{scale:g}", "#" + text.color,
                            "rgb({}, {}, {})".format(*(round(c * 255) for c in rgb(text.color))),
                            f"{piece.pixels:g}", str(700 if bold else 400), font,
                            stem + ".png", stem + "-behind.png", alone]))
    with open(os.path.join(folder, "cairo.tsv"), "w", encoding="utf-8") as table:
        table.write("\n".join(rows) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
