"""Pieces of real pages as Chromium drew them, stored in tests/textcheck, and the truth of a drag
over the top left of one: each text's color from Chromium's computed style, and from the pictures
of the piece with every text hidden and with each text alone, what lies within two device pixels
of its strokes."""

import math
import os

import colorchart

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textcheck")


def texts_of(case, scale):
    """The texts of a piece at a scale: color, font size, weight, and the pictures to read."""
    found = []
    with open(os.path.join(FOLDER, "chromium.tsv"), encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 10:
                continue
            if fields[0] == case and float(fields[1]) == scale:
                found.append({"color": colorchart.rgb_of(fields[2][1:]), "size": float(fields[4]),
                              "weight": int(fields[5]), "piece": fields[7], "behind": fields[8],
                              "alone": fields[9]})
    return found


def path_of(name):
    return os.path.join(FOLDER, "shots", name)


def luminance(rgb):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def hundredths(a, b):
    """The contrast as the verdict shows it, cut to hundredths."""
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return math.floor((light + 0.05) / (dark + 0.05) * 100 + 1e-9)


def large(size, weight):
    return size >= 24 or (weight >= 700 and size >= 18.66)


def outcome(ratio, is_large):
    """0 fails AA, 1 passes AA alone, 2 passes AAA too."""
    return (ratio >= (300 if is_large else 450)) + (ratio >= (450 if is_large else 700))


def worst_behind(alone, behind, text, em):
    """The color within two device pixels of the strokes that contrasts least with the text, and
    whether all that lies there is of one color; None where no stroke shows, or where the
    picture's right or bottom edge cuts the text to a glyph or two, which a drag need not read:
    less than three glyphs' strokes, each about a tenth of a square em. A stroke is a pixel the
    text covers at least half."""
    width, height = alone.size
    a, b = alone.load(), behind.load()
    strokes = set()
    for y in range(height):
        for x in range(width):
            shown, under = a[x, y], b[x, y]
            if shown == under:
                continue
            along = sum((shown[c] - under[c]) * (text[c] - under[c]) for c in range(3))
            whole = sum((text[c] - under[c]) ** 2 for c in range(3))
            if whole and along >= whole / 2:
                strokes.add((x, y))
    cut = any(x == width - 1 or y == height - 1 for x, y in strokes)
    if not strokes or (cut and len(strokes) < 0.3 * em * em):
        return None
    colors = set()
    for x, y in strokes:
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                near = (x + dx, y + dy)
                if (dx * dx + dy * dy <= 4 and 0 <= near[0] < width and 0 <= near[1] < height
                        and near not in strokes):
                    colors.add(b[near])
    if not colors:
        return None
    return min(colors, key=lambda color: hundredths(text, color)), len(colors) == 1


def truth(case, scale, width, height):
    """The text that decides a drag over the top left of a piece, width by height device pixels:
    its color, the worst background next to its strokes, whether that background is plain, and
    the outcome its size asks for."""
    lowest = None
    texts = texts_of(case, scale)
    behind = colorchart.cropped(path_of(texts[0]["behind"]), width, height)
    for text in texts:
        found = worst_behind(colorchart.cropped(path_of(text["alone"]), width, height), behind,
                             text["color"], text["size"] * scale)
        if not found:
            continue
        worst, plain = found
        is_large = large(text["size"], text["weight"])
        ratio = hundredths(text["color"], worst)
        if lowest is None or ratio < lowest["ratio"]:
            lowest = {"text": text["color"], "background": worst, "plain": plain,
                      "ratio": ratio, "large": is_large, "outcome": outcome(ratio, is_large)}
    return lowest
