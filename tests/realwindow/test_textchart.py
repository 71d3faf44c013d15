"""Ctrl+Shift+P over every sample of a chart of text drawn as desktop programs draw it (see
textchart.py), at scales 1, 1.5 and 2, with real X input in the real window: a press at one corner
of the sample, a release at the other, and the pair and the verdict read as a screen reader reads
them. Every text of 14 pixels and more in grayscale anti-aliasing is read exactly, and every text
whose own ratio lies 0.25 or more from its threshold is judged rightly from 14 pixels up; where
the check misses, a table says by how much."""

import collections
import math
import os
import re
import sys
import unittest

import textchart
from desktop import Desktop, Program, Teller, wait_for

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
HERE = os.path.dirname(os.path.abspath(__file__))
THRESHOLDS = (3.0, 4.5, 7.0)

desktop = None
misses = []


def setUpModule():
    global desktop
    # Room for the window at twice its size beside a page of the chart.
    desktop = Desktop(2400, 1400)


def tearDownModule():
    desktop.close()
    if misses:
        print("\nWhere the check reads other than what was drawn:\n" + table(misses),
              file=sys.stderr)


def luminance(code):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in textchart.rgb_of(code.lstrip("#")))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(text, background):
    lighter, darker = sorted((luminance(text), luminance(background)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def passes(contrast, threshold):
    """As the window judges: the ratio in whole hundredths."""
    return math.floor(100 * contrast + 1e-9) >= round(100 * threshold)


def verdict(description, threshold):
    """What the window says of a threshold: large text's AA at 3:1, normal text's AA at 4.5:1,
    normal text's AAA at 7:1."""
    found = re.search(r"Normal text: AA (pass|fail), AAA (pass|fail)\. Large text: AA (pass|fail)",
                      description)
    assert found, description
    normal_aa, normal_aaa, large_aa = found.groups()
    return {3.0: large_aa, 4.5: normal_aa, 7.0: normal_aaa}[threshold] == "pass"


def table(rows):
    """The misses by anti-aliasing and size, over the samples of every scale."""
    groups = collections.defaultdict(list)
    for row in rows:
        groups[row["subpixel"], row["pixels"]].append(row)
    lines = ["| anti-aliasing | size | scales | read other than drawn | most contrast lost | "
             "judged wrongly, 0.25 or more from the threshold | of which passed wrongly |",
             "|---|---|---|---|---|---|---|"]
    for (subpixel, pixels), group in sorted(groups.items()):
        lines.append("| {} | {} px | {} | {} | {:.2f} | {} | {} |".format(
            "subpixel" if subpixel else "grayscale", pixels,
            ", ".join(f"{scale:g}" for scale in sorted({row["scale"] for row in group})),
            len(group), max(row["lost"] for row in group),
            sum(1 for row in group if row["judged wrongly"]),
            sum(1 for row in group if row["judged wrongly"] and row["passed"])))
    return "\n".join(lines)


class Chart(Teller):
    """The chart's program, told which page to show, telling when the pointer is grabbed."""

    def __init__(self, scale, box):
        super().__init__(desktop.env, ["/usr/bin/python3", os.path.join(HERE, "textchart.py"),
                                       str(scale), *map(str, box)], stdin=True)

    def show(self, number):
        self.process.stdin.write(f"{number}\n")
        self.process.stdin.flush()
        self.expect(f"shown {number}", what=f"page {number} of the chart")


class TextChart:
    SCALE = 1.0

    def setUp(self):
        self.tintor = Program(desktop, EXECUTABLE,
                              environment={"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(self.tintor.close)
        desktop.xdotool("windowmove", "--sync", self.tintor.window_id, 0, 0)
        x, _, width, _ = desktop.window_geometry(self.tintor.window_id)
        # The chart beside the window and its frame.
        self.box = (x + width + 40, 10, 2390, 1390)
        self.chart = Chart(self.SCALE, self.box)
        self.addCleanup(self.chart.close)

    def check(self, sample, left, top, right, bottom):
        """One check of a sample with the mouse, from just inside one corner to the other."""
        t = self.tintor
        x0, y0 = self.box[0] + left + 2, self.box[1] + top + 2
        x1, y1 = self.box[0] + right - 3, self.box[1] + bottom - 3
        desktop.xdotool("mousemove", x0, y0)
        t.keys("ctrl+shift+p")
        # Tintor grabs the pointer once and holds the grab that X granted, never letting it go
        # before the check ends.
        what = f"the check of {textchart.describe(sample, self.SCALE)}"
        self.chart.expect("grabbed", what=what)
        desktop.xdotool("mousedown", 1, "mousemove", x1, y1, "mouseup", 1)
        self.chart.expect("released", what=what)

    def test_every_sample_is_read_with_the_mouse(self):
        t = self.tintor
        codes = {a.name: a for a in t.accessibles() if a.getRoleName() == "label"}
        text_code, background_code = codes["#FFFFFF"], codes["#000000"]
        background_button = t.find("Background color (BGCOLOR)")
        shown = ("#FFFFFF", "#000000")
        wrong = []
        pages = textchart.pages(self.SCALE, self.box[2] - self.box[0], self.box[3] - self.box[1])
        for number, page in enumerate(pages):
            self.chart.show(number)
            for sample, left, top, right, bottom, _, _ in page:
                self.check(sample, left, top, right, bottom)
                # Two samples in a row never share a pair: the codes change at each take.
                def changed(before=shown):
                    now = (text_code.name, background_code.name)
                    return now if now != before else None
                shown = wait_for(changed, f"the pair of {textchart.describe(sample, self.SCALE)}")
                drawn = ("#" + sample.text, "#" + sample.background)
                contrast = ratio(*drawn)
                threshold = min(THRESHOLDS, key=lambda level: abs(level - contrast))
                judged_rightly = (verdict(background_button.description, threshold) ==
                                  passes(contrast, threshold))
                if shown == drawn:
                    self.assertTrue(judged_rightly, background_button.description)
                    continue
                far = abs(contrast - threshold) >= 0.25
                row = {"subpixel": sample.subpixel, "pixels": sample.pixels, "scale": self.SCALE,
                       "lost": contrast - ratio(*shown),
                       "judged wrongly": far and not judged_rightly,
                       "passed": verdict(background_button.description, threshold)}
                misses.append(row)
                if (not sample.subpixel and sample.pixels >= 14) or (
                        sample.pixels >= 14 and row["judged wrongly"]):
                    wrong.append(f"{textchart.describe(sample, self.SCALE)}: read {shown[0]} on "
                                 f"{shown[1]}; {background_button.description}")
        self.assertEqual(wrong, [])


class TextChartAtScale1Test(TextChart, unittest.TestCase):
    SCALE = 1.0


class TextChartAtScale1_5Test(TextChart, unittest.TestCase):
    SCALE = 1.5


class TextChartAtScale2Test(TextChart, unittest.TestCase):
    SCALE = 2.0


if __name__ == "__main__":
    unittest.main()
