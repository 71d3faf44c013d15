"""Tintor's real window under a window manager, driven by real X input and read from outside."""

import io
import os
import queue
import subprocess
import tempfile
import threading
import time
import unittest

import colordata
from desktop import Desktop, Program, end_process, wait_for

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
TEXT_EDITOR = os.environ.get("TINTOR_TEXT_EDITOR", "build/tests/texteditor")
# Built with the sanitizers, whose bookkeeping makes it slower and larger.
SANITIZED = os.environ.get("TINTOR_SANITIZED") == "1"
BARS = ("Red", "Green", "Blue")
FIELDS = ("Red value", "Green value", "Blue value")
BACKGROUND = "Background color (BGCOLOR)"
TEXT_COLOR = "Text color (FGCOLOR)"

desktop = None


def contrast(a, b):
    """The contrast of two colors as WCAG 2 defines it."""
    def luminance(color):
        def linear(value):
            value /= 255
            return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
        return 0.2126 * linear(color[0]) + 0.7152 * linear(color[1]) + 0.0722 * linear(color[2])
    lighter, darker = sorted((luminance(a) + 0.05, luminance(b) + 0.05), reverse=True)
    return lighter / darker


def setUpModule():
    global desktop
    desktop = Desktop()


def tearDownModule():
    desktop.close()


class Window:
    """Starts Tintor for each test, in the environment a desktop gives it, and reads it back."""

    ENVIRONMENT = {}

    def setUp(self):
        self.tintor = Program(desktop, EXECUTABLE, environment=self.ENVIRONMENT)
        self.addCleanup(self.tintor.close)

    # What the user sees.

    def swatch_fill(self):
        box = self.tintor.extents(self.tintor.find("Preview"))
        return self.tintor.pixel(box.x + box.width // 2, box.y + box.height - 20)

    def word_pixels(self, color):
        box = self.tintor.extents(self.tintor.find("Forecolor"))
        band = desktop.screenshot().crop((box.x, box.y, box.x + box.width, box.y + box.height))
        return sum(1 for pixel in band.getdata() if pixel == color)

    def assert_shows(self, positions, fields, background_hex, text_hex):
        t = self.tintor
        wait_for(lambda: [t.value(bar) for bar in BARS] == list(positions)
                 and [t.text(field) for field in FIELDS] == list(fields)
                 and {background_hex, text_hex} <= t.label_texts(),
                 f"bars at {positions}, fields {fields}, {background_hex} and {text_hex}")

    def assert_preview(self, swatch, word):
        wait_for(lambda: self.swatch_fill() == swatch, f"the swatch painted {swatch}")
        wait_for(lambda: self.word_pixels(word) > 100, f"the sample word painted {word}")

    def set_values(self, *values):
        """Types the three channel values and presses Set, as a user does."""
        for field, value in zip(FIELDS, values):
            self.tintor.type_into(field, value)
        self.tintor.click("Set")

    def bar_part(self, name, fraction):
        """A point along a bar, from its left end (0) to its right end (1), on its middle line."""
        box = self.tintor.extents(self.tintor.find(name))
        return box.x + round((box.width - 1) * fraction), box.y + box.height // 2


class ChannelBarScenarios(Window):
    """What the channel bars do, whatever style or palette the desktop gives the window."""

    def test_dragging_and_clicking_a_bar(self):
        t = self.tintor
        t.drag(self.bar_part("Red", 0.2), self.bar_part("Red", 1.3))
        self.assert_shows((255, 0, 0), ("255", "0", "0"), "#FF0000", "#FFFFFF")
        self.assert_preview((255, 0, 0), (255, 255, 255))

        # An arrow or the trough moves one position; nothing at an end.
        t.click_at(*self.bar_part("Red", 0.02))
        wait_for(lambda: t.value("Red") == 254, "the left arrow to step once")
        t.click_at(*self.bar_part("Red", 0.4))
        wait_for(lambda: t.value("Red") == 253, "the trough to step once")
        t.click_at(*self.bar_part("Green", 0.02))
        t.click_at(*self.bar_part("Green", 0.98))
        self.assert_shows((253, 1, 0), ("253", "1", "0"), "#FD0100", "#FFFFFF")
        self.assert_preview((253, 1, 0), (255, 255, 255))

    def test_choosing_the_text_color(self):
        t = self.tintor
        t.click(TEXT_COLOR)
        self.assert_shows((255, 255, 255), ("255", "255", "255"), "#000000", "#FFFFFF")
        t.click(BARS[1])
        t.keys("Home")
        self.assert_shows((255, 0, 255), ("255", "0", "255"), "#000000", "#FF00FF")
        self.assert_preview((0, 0, 0), (255, 0, 255))
        t.click(BACKGROUND)
        self.assert_shows((0, 0, 0), ("0", "0", "0"), "#000000", "#FF00FF")

    def test_web_safe_mode_both_ways(self):
        t = self.tintor
        t.click(TEXT_COLOR)
        t.click(BARS[2])
        t.keys("Home", "Right", "Right", "Right", "Right", "Right")
        self.assert_shows((255, 255, 5), ("255", "255", "5"), "#000000", "#FFFF05")

        t.click("Web Safe Color")
        wait_for(lambda: [t.maximum(bar) for bar in BARS] == [5, 5, 5], "the six levels")
        # The bar already at 5 runs nothing and keeps its value.
        self.assert_shows((5, 5, 5), ("255", "255", "5"), "#000000", "#FFFF05")
        self.assert_preview((0, 0, 0), (255, 255, 255))
        t.click(BARS[0])
        t.keys("End", "Left", "Left")
        self.assert_shows((3, 5, 5), ("153", "255", "5"), "#000000", "#99FF05")
        # What a screen reader hears is the channel's value, in steps of 51.
        red = t.find(BARS[0]).queryValue()
        self.assertEqual((red.currentValue, red.maximumValue, red.minimumIncrement),
                         (153, 255, 51))

        t.click("Web Safe Color")
        wait_for(lambda: [t.maximum(bar) for bar in BARS] == [255] * 3, "the full range back")
        self.assert_shows((255, 255, 255), ("255", "255", "255"), "#000000", "#FFFFFF")
        self.assert_preview((0, 0, 0), (255, 255, 255))


class RealWindowTest(ChannelBarScenarios, unittest.TestCase):
    def test_opens_black_on_white_with_the_background_chosen(self):
        t = self.tintor
        geometry = desktop.xdotool("getwindowgeometry", t.window_id)
        self.assertIn("Geometry: 425x257", geometry)
        self.assertEqual(desktop.xdotool("getwindowname", t.window_id).strip(), "Tintor")
        self.assert_shows((0, 0, 0), ("0", "0", "0"), "#000000", "#FFFFFF")
        for bar in BARS:
            self.assertEqual(t.maximum(bar), 255)
        self.assertTrue(t.has_state(t.find(BACKGROUND), t.atspi.STATE_CHECKED))
        self.assertFalse(t.has_state(t.find(TEXT_COLOR), t.atspi.STATE_CHECKED))
        self.assertFalse(t.has_state(t.find("Web Safe Color"), t.atspi.STATE_CHECKED))
        wait_for(lambda: t.focused() == BACKGROUND, "the focus on the background's button")
        self.assert_preview((0, 0, 0), (255, 255, 255))
        # Until the keyboard moves the focus, no focus mark is drawn: the strip above "Web Safe
        # Color", from the window's left edge to the preview, is plain window color.
        check_box = t.extents(t.find("Web Safe Color"))
        strip = desktop.screenshot().crop((check_box.x - 24, check_box.y - 24,
                                           check_box.x - 24 + 232, check_box.y))
        self.assertEqual(len(set(strip.getdata())), 1, strip.getcolors())

    def test_typing_values_and_pressing_set(self):
        t = self.tintor
        t.type_into("Red value", "128")
        t.type_into("Green value", "$FF")
        t.type_into("Blue value", " 7")
        t.click("Set")
        self.assert_shows((128, 255, 7), ("128", "255", "7"), "#80FF07", "#FFFFFF")
        self.assert_preview((128, 255, 7), (255, 255, 255))

    def test_a_field_that_is_no_integer_is_reported(self):
        t = self.tintor
        t.type_into("Red value", "12")
        t.type_into("Green value", "1x")
        t.click("Set")
        box = t.find("Tintor", "alert")
        self.assertIn("'1x' は整数ではありません.", t.label_texts())
        self.assertIsNotNone(t.control("OK", "push button"))
        box_extents = t.extents(box)
        image = desktop.screenshot().crop((box_extents.x, box_extents.y,
                                           box_extents.x + box_extents.width,
                                           box_extents.y + box_extents.height))
        red = sum(1 for r, g, b in image.getdata() if r > 180 and g < 80 and b < 80)
        self.assertGreater(red, 50, "the stop icon")
        # The window takes no input while the box is open: the click on the bar comes before the
        # one that closes the box, so once the box is gone the bar has had its click.
        t.click_at(*self.bar_part("Blue", 0.98))

        t.click("OK", "push button")
        wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
        self.assertEqual(t.value("Blue"), 0)
        self.assert_shows((12, 0, 0), ("12", "1x", "0"), "#0C0000", "#FFFFFF")
        t.click_at(*self.bar_part("Blue", 0.98))
        self.assert_shows((12, 0, 1), ("12", "1x", "1"), "#0C0001", "#FFFFFF")

    def test_tab_lands_on_the_chosen_radio_button(self):
        t = self.tintor
        t.click(BARS[1])
        wait_for(lambda: t.focused() == BARS[1], "the focus on a bar")
        t.keys("Tab")
        wait_for(lambda: t.focused() == BACKGROUND, "Tab to reach the background's button")
        t.click(TEXT_COLOR)
        t.click("Blue value")
        wait_for(lambda: t.focused() == "Blue value", "the focus on a field")
        t.keys("Tab")
        wait_for(lambda: t.focused() == TEXT_COLOR, "Tab to reach the text color's button")
        # Tab again stays there. Ctrl+C after it, which copies the chosen color wherever the
        # focus is, shows when the window has handled both keys.
        t.keys("Tab", "ctrl+c")
        wait_for(lambda: desktop.clipboard() == "#FFFFFF", "the copy after Tab")
        self.assertEqual(t.focused(), TEXT_COLOR)

    def test_window_scrolls_its_content_when_too_small(self):
        t = self.tintor
        placed = t.extents(t.find("Set"))

        def own_scroll_bars():
            return sum(1 for a in t.accessibles()
                       if a.getRoleName() == "scroll bar" and a.name not in BARS
                       and t.has_state(a, t.atspi.STATE_SHOWING))

        desktop.xdotool("windowsize", t.window_id, 300, 200)
        wait_for(lambda: own_scroll_bars() == 2, "the window's own scroll bars")
        desktop.xdotool("windowsize", t.window_id, 425, 257)
        wait_for(lambda: own_scroll_bars() == 0, "the window's scroll bars to go")
        moved = t.extents(t.find("Set"))
        self.assertEqual((moved.x, moved.y, moved.width, moved.height),
                         (placed.x, placed.y, placed.width, placed.height))

    def test_colors_through_the_clipboard(self):
        t = self.tintor
        t.click(BARS[0])
        t.keys("End")
        self.assert_shows((255, 0, 0), ("255", "0", "0"), "#FF0000", "#FFFFFF")
        t.keys("ctrl+c")
        wait_for(lambda: desktop.clipboard() == "#FF0000", "the code on the clipboard")
        t.keys("ctrl+shift+c")
        wait_for(lambda: desktop.clipboard() == "background-color: #FF0000;\ncolor: #FFFFFF;",
                 "both colors as CSS on the clipboard")

        t.click(TEXT_COLOR)
        offer = desktop.offer_clipboard("rgb(128, 192, 255)\n")
        try:
            t.keys("ctrl+v")
            self.assert_shows((128, 192, 255), ("128", "192", "255"), "#FF0000", "#80C0FF")
        finally:
            end_process(offer)
        self.assert_preview((255, 0, 0), (128, 192, 255))

    def test_ctrl_v_in_a_field_pastes_a_number_and_applies_a_color(self):
        t = self.tintor
        t.type_into("Green value", "1")
        for offered, shown in (("7", ("0", "17", "0")), ('"#FFCC00"', ("255", "204", "0"))):
            offer = desktop.offer_clipboard(offered)
            try:
                t.click("Green value")
                t.keys("End", "ctrl+v")
                wait_for(lambda: tuple(t.text(field) for field in FIELDS) == shown,
                         f"the fields to read {shown}")
            finally:
                end_process(offer)
        self.assert_shows((255, 204, 0), ("255", "204", "0"), "#FFCC00", "#FFFFFF")

    def test_color_data_as_gtk_programs_give_it_and_the_code_as_they_take_it(self):
        t = self.tintor
        self.set_values("18", "52", "86")
        self.assert_shows((18, 52, 86), ("18", "52", "86"), "#123456", "#FFFFFF")
        t.keys("ctrl+c")
        wait_for(lambda: desktop.clipboard() == "#123456", "the code on the clipboard")
        # Text alone: gpick reads color data on the clipboard as 8-bit values and would paste
        # this as black. Color data goes with drags, where color programs read it right.
        self.assertIsNone(colordata.read(desktop.env["DISPLAY"]))

        offer = subprocess.Popen(
            ["/usr/bin/python3", colordata.__file__, "0x8080", "0xC0C0", "0xFFFF", "0xFFFF"],
            env=desktop.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            start_new_session=True)
        try:
            self.assertEqual(offer.stdout.readline().strip(), "offered")
            t.keys("ctrl+v")
            self.assert_shows((128, 192, 255), ("128", "192", "255"), "#80C0FF", "#FFFFFF")
        finally:
            end_process(offer)
            offer.stdout.close()

    def test_the_contrast_verdict_is_read_out(self):
        t = self.tintor
        preview = t.find("Preview")
        self.assertEqual(preview.description.split("\n")[:2],
                         ["Text #FFFFFF on background #000000", "Contrast 21.00:1"])
        self.set_values("119", "119", "119")
        wait_for(lambda: preview.description.split("\n")[:4] == [
            "Text #FFFFFF on background #777777", "Contrast 4.47:1",
            "Normal text: AA fail, AAA fail", "Large text: AA pass, AAA fail"],
            "the verdict for white on #777777")
        self.assertEqual(t.find("Preview").name, "Preview")

    def test_keys_reach_a_contrast_level(self):
        t = self.tintor
        self.set_values("119", "119", "119")
        self.assert_shows((119, 119, 119), ("119", "119", "119"), "#777777", "#FFFFFF")
        # From a field, then from a bar.
        t.click("Green value")
        t.keys("ctrl+4")
        self.assert_shows((118, 118, 118), ("118", "118", "118"), "#767676", "#FFFFFF")
        self.assert_preview((118, 118, 118), (255, 255, 255))
        t.click(TEXT_COLOR)
        t.click(BACKGROUND)
        t.keys("ctrl+7")
        self.assert_shows((89, 89, 89), ("89", "89", "89"), "#595959", "#FFFFFF")
        t.click_at(*self.bar_part("Red", 0.98))
        self.assert_shows((90, 89, 89), ("90", "89", "89"), "#5A5959", "#FFFFFF")
        # No longer a gray: its tint is kept, as a change of hue counts four times one of
        # lightness.
        t.keys("ctrl+7")
        self.assert_shows((89, 88, 88), ("89", "88", "88"), "#595858", "#FFFFFF")
        wait_for(lambda: t.find("Preview").description.split("\n")[2:4] == [
            "Normal text: AA pass, AAA pass", "Large text: AA pass, AAA pass"],
            "the verdict to pass AAA")

    def test_an_off_grid_color_reaches_a_level_whole(self):
        t = self.tintor
        t.click(TEXT_COLOR)
        self.set_values("106", "200", "37")
        t.click(BACKGROUND)
        t.click("Web Safe Color")
        offer = desktop.offer_clipboard("#FFFF00")
        try:
            t.keys("ctrl+v")
            self.assert_shows((5, 5, 0), ("255", "255", "0"), "#FFFF00", "#6AC825")
        finally:
            end_process(offer)
        # Web-safe mode snapped only the chosen color; choosing the text color now moves its red
        # and green bars but not its blue one, which keeps 0x25.
        t.click(TEXT_COLOR)
        self.assert_shows((2, 3, 0), ("102", "153", "37"), "#FFFF00", "#669925")

        t.click(BARS[2])
        t.keys("ctrl+4")
        self.assert_shows((1, 2, 0), ("51", "102", "0"), "#FFFF00", "#336600")
        self.assert_preview((255, 255, 0), (0x33, 0x66, 0))

    def test_f1_and_the_radio_buttons_tell_the_verdict(self):
        t = self.tintor
        background, text = t.find(BACKGROUND), t.find(TEXT_COLOR)
        self.set_values("51", "102", "153")
        verdict = ("Contrast 5.99:1. Normal text: AA pass, AAA fail. Large text: AA pass, AAA pass."
                   " F6 moves to the other controls.")
        wait_for(lambda: background.description == "#336699. " + verdict,
                 "the background's description")
        self.assertEqual(text.description, "#FFFFFF. " + verdict)
        self.assertEqual((background.name, text.name), (BACKGROUND, TEXT_COLOR))

        t.click("Blue value")
        t.keys("F1")
        tip = t.find(t.find("Preview").description, "tool tip")
        self.assertTrue(t.has_state(tip, t.atspi.STATE_SHOWING))
        self.assertTrue(tip.name.startswith("Text #FFFFFF on background #336699\nContrast 5.99:1"))
        box, screen = t.extents(tip), desktop.xdotool("getdisplaygeometry").split()
        preview = t.extents(t.find("Preview"))
        self.assertTrue(0 <= box.x and box.x + box.width <= int(screen[0]) and
                        0 <= box.y and box.y + box.height <= int(screen[1]), "fully on screen")
        self.assertTrue(box.x < preview.x + preview.width and preview.x < box.x + box.width and
                        box.y < preview.y + preview.height and preview.y < box.y + box.height,
                        "at the preview")
        self.assertEqual(t.focused(), "Blue value")
        # Like any tooltip, it goes at the next click.
        t.click("Red value")
        wait_for(lambda: not t.has_state(tip, t.atspi.STATE_SHOWING), "the tip to close")

    def test_f7_shows_the_preview_as_each_vision_sees_it(self):
        t = self.tintor
        self.set_values("0", "102", "0")
        t.click(TEXT_COLOR)
        self.set_values("255", "0", "0")
        self.assert_preview((0, 102, 0), (255, 0, 0))
        preview = t.find("Preview")
        # As Chromium's developer tools show the pair (tests/vision/chromium.tsv).
        for first_line, swatch, word in (
                ("Preview as seen with protanopia (no red cones)", (0x69, 0x5B, 0), (0x6D, 0x5F, 0)),
                ("Preview as seen with deuteranopia (no green cones)", (0x5F, 0x54, 0x11),
                 (0xA3, 0x90, 0)),
                ("Preview as seen with tritanopia (no blue cones)", (0, 0x63, 0x55),
                 (0xFF, 0, 0x10)),
                ("Preview as seen with achromatopsia (no color vision)", (0x57,) * 3, (0x7F,) * 3),
                ("Text #FF0000 on background #006600", (0, 102, 0), (255, 0, 0))):
            t.keys("F7")
            self.assert_preview(swatch, word)
            wait_for(lambda: preview.description.split("\n")[0] == first_line,
                     f"the preview described as {first_line!r}")
            self.assert_shows((255, 0, 0), ("255", "0", "0"), "#006600", "#FF0000")
        # Ctrl+Z undoes the last change of color, under the simulation, which stays.
        t.keys("F7")
        self.assert_preview((0x69, 0x5B, 0), (0x6D, 0x5F, 0))
        t.click(TEXT_COLOR)
        t.keys("ctrl+z")
        self.assert_shows((255, 255, 255), ("255", "255", "255"), "#006600", "#FFFFFF")
        self.assert_preview((0x69, 0x5B, 0), (255, 255, 255))
        self.assertEqual(preview.description.split("\n")[:2],
                         ["Preview as seen with protanopia (no red cones)",
                          "Text #FFFFFF on background #006600"])

    def test_f6_goes_round_every_control_and_shows_where_the_focus_is(self):
        t = self.tintor
        wait_for(lambda: t.focused() == BACKGROUND, "the focus on the background's button")
        order = ["Set", "Web Safe Color", *BARS, *FIELDS, BACKGROUND]
        for name in order:
            box = t.extents(t.find(name))
            region = (box.x - 3, box.y - 3, box.x + box.width + 3, box.y + box.height + 3)
            before = desktop.screenshot().crop(region)
            t.keys("F6")
            wait_for(lambda: t.focused() == name, f"F6 to reach {name!r}")
            # A frame all round the control, 3:1 or more against what it covers.
            wait_for(lambda: sum(1 for a, b in zip(before.getdata(),
                                                   desktop.screenshot().crop(region).getdata())
                                 if contrast(a, b) >= 3) >= 2 * (box.width + box.height),
                     f"the focus mark of {name!r}")
        for name in reversed(order[:-1]):
            t.keys("shift+F6")
            wait_for(lambda: t.focused() == name, f"Shift+F6 to reach {name!r}")

        # Keys of the control that has the focus: Blue, then Green.
        t.keys("F6", "F6", "F6", "F6")
        wait_for(lambda: t.focused() == "Blue", "F6 to reach the blue bar")
        t.keys("End", "Left")
        self.assert_shows((0, 0, 254), ("0", "0", "254"), "#0000FE", "#FFFFFF")
        self.assertEqual(t.find("Blue").description, "254 of 255")
        t.keys("shift+F6", "Right", "Right")
        self.assert_shows((0, 2, 254), ("0", "2", "254"), "#0002FE", "#FFFFFF")

        # The thumb stands out from the trough.
        green = t.extents(t.find("Green"))
        image = desktop.screenshot()
        thumb = image.getpixel((green.x + green.height + 2, green.y + green.height // 2))
        trough = image.getpixel((green.x + green.width // 2, green.y + green.height // 2))
        self.assertGreaterEqual(contrast(thumb, trough), 3, (thumb, trough))

    def test_undo_and_redo_in_the_real_window(self):
        t = self.tintor
        t.drag(self.bar_part("Red", 0.2), self.bar_part("Red", 0.7))
        wait_for(lambda: t.value("Red") > 100, "the drag")
        # A click in the green trough and a key: one run of one bar.
        t.click(BARS[1])
        t.keys("Right")
        wait_for(lambda: t.value("Green") == 2, "the green bar's steps")
        red = t.value("Red")
        t.keys("ctrl+z")
        self.assert_shows((red, 0, 0), (str(red), "0", "0"), f"#{red:02X}0000", "#FFFFFF")
        # The whole drag is one step.
        t.keys("ctrl+z")
        self.assert_shows((0, 0, 0), ("0", "0", "0"), "#000000", "#FFFFFF")
        t.keys("ctrl+shift+z", "ctrl+y")
        self.assert_shows((red, 2, 0), (str(red), "2", "0"), f"#{red:02X}0200", "#FFFFFF")

        # Web-safe mode sets the bars to one end; Ctrl+Z puts the colors and the mode back.
        t.click(TEXT_COLOR)
        t.click("Web Safe Color")
        wait_for(lambda: t.maximum("Red") == 5, "web-safe mode")
        t.keys("ctrl+z")
        wait_for(lambda: t.maximum("Red") == 255, "the full range back")
        self.assertFalse(t.has_state(t.find("Web Safe Color"), t.atspi.STATE_CHECKED))
        self.assert_shows((255, 255, 255), ("255", "255", "255"), f"#{red:02X}0200", "#FFFFFF")
        self.assert_preview((red, 2, 0), (255, 255, 255))

        # In a field, Ctrl+Z undoes the typing, and nothing else.
        t.type_into("Blue value", "77")
        t.keys("ctrl+z")
        wait_for(lambda: t.text("Blue value") != "77", "the typing undone")
        t.click("Set")
        self.assert_shows((255, 255, 255), ("255", "255", "255"), f"#{red:02X}0200", "#FFFFFF")

    def test_closing_the_window_ends_the_program_with_zero(self):
        desktop.run(["wmctrl", "-i", "-c", self.tintor.window_id])
        self.assertEqual(self.tintor.process.wait(timeout=10), 0)


class TextEditor:
    """The suite's own Qt text editor, which proposes to move what is dragged out of it, as text
    editors do. It reports each request for the data of a drag it started."""

    def __init__(self, atspi, text):
        self.atspi = atspi
        self.process = subprocess.Popen([TEXT_EDITOR, text], env=desktop.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        try:
            self.editor = wait_for(self._find, "the text editor on the accessibility bus")
        except BaseException:
            self.close()
            raise

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def _find(self):
        for application in self.atspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.process.pid:
                for i in range(application.childCount):
                    window = application.getChildAtIndex(i)
                    if window.childCount and window.name == "Editor":
                        return self._text_of(window)
        return None

    def _text_of(self, root):
        stack = [root]
        while stack:
            accessible = stack.pop()
            if accessible.getRoleName() in ("text", "paragraph") and accessible.name == "Editor":
                return accessible
            stack.extend(accessible.getChildAtIndex(i) for i in range(accessible.childCount))
        return None

    def text(self):
        return self.editor.queryText().getText(0, -1)

    def requests(self):
        """The requests for drag data since the last call."""
        seen = []
        while not self.lines.empty():
            seen.append(self.lines.get())
        return seen

    def select(self, part):
        """Selects the first occurrence of part; returns the screen point in its middle."""
        start = self.text().index(part)
        text = self.editor.queryText()
        text.setSelection(0, start, start + len(part)) if text.getNSelections() else \
            text.addSelection(start, start + len(part))
        middle = text.getCharacterExtents(start + len(part) // 2, self.atspi.DESKTOP_COORDS)
        return middle[0] + middle[2] // 2, middle[1] + middle[3] // 2

    def point_at_end(self):
        box = self.editor.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x + box.width - 20, box.y + box.height - 20

    def close(self):
        end_process(self.process)
        self.process.stdout.close()


class ColorsInAndOutTest(Window, unittest.TestCase):
    """Colors dragged between Tintor and a text editor, and pasted messages, as a screen reader
    reads them."""

    RULE = ".header { background-color: #336699; color: #FFCC00; }\n.footer { color: #80C0FF; }"

    def editor(self, text=RULE):
        editor = TextEditor(self.tintor.atspi, text)
        self.addCleanup(editor.close)
        return editor

    def test_a_code_dragged_from_an_editor_is_copied_never_moved(self):
        t = self.tintor
        editor = self.editor()
        onto_field = t.center(t.find("Green value"))
        for code, onto, shown in (
                ("#336699", self.bar_part("Red", 0.5), "#336699"),
                ("#FFCC00", onto_field, "#FFCC00"),
                ("#80C0FF", t.center(t.find("Preview")), "#80C0FF")):
            start = editor.select(code)
            editor.requests()
            t.drag(start, onto, steps=30)
            wait_for(lambda: shown in t.label_texts(), f"{code} applied")
            red, green, blue = (int(shown[i:i + 2], 16) for i in (1, 3, 5))
            self.assert_shows((red, green, blue), (str(red), str(green), str(blue)), shown,
                              "#FFFFFF")
            self.assertEqual(editor.text(), self.RULE, "the editor kept what was dragged")
            # The data is asked for once, when the drag enters the window, not at every move.
            requests = editor.requests()
            self.assertLessEqual(len(requests), 3, requests)

    def test_a_pasted_page_sets_both_colors_as_one_step(self):
        bootstrap = os.path.join(os.path.dirname(__file__), "..", "pages", "frameworks",
                                 "node_modules", "bootstrap", "dist", "css", "bootstrap.css")
        with open(bootstrap, encoding="utf-8") as sheet:
            stylesheet = sheet.read()
        page = ('<!DOCTYPE html>\r\n<html><head><title>Hi</title></head>\r\n'
                '<body bgcolor="#336699" text="#FFCC00"><p>Hi</p></body></html>')
        preview = self.tintor.find("Preview")
        # Both colors, whichever is chosen: the bars show the background, then the text color.
        for text, shown, note in (
                (stylesheet, ((255, 255, 255), "#FFFFFF", "#212529"),
                 "The text color comes from body { color: var(--bs-body-color) }."),
                (page, ((255, 204, 0), "#336699", "#FFCC00"),
                 'The background comes from <body bgcolor="#336699">.')):
            positions, background, text_color = shown
            offer = desktop.offer_clipboard(text)
            try:
                self.tintor.keys("ctrl+v")
                self.assert_shows(positions, tuple(map(str, positions)), background, text_color)
            finally:
                end_process(offer)
            # A screen reader hears where the colors came from.
            wait_for(lambda: note in preview.description.split("\n"), f"the verdict saying {note}")
            self.tintor.keys("ctrl+z")
            self.assert_shows((0, 0, 0) if background == "#FFFFFF" else (255, 255, 255),
                              ("0", "0", "0") if background == "#FFFFFF" else ("255",) * 3,
                              "#000000", "#FFFFFF")
            self.tintor.click(TEXT_COLOR)

    def test_an_html_page_dragged_from_an_editor_sets_both_colors(self):
        t = self.tintor
        page = '<html><body style="background: #FAFAFA; color: #333"><p>Text</p></body></html>'
        editor = self.editor(page)
        start = editor.select(page)
        t.drag(start, t.center(t.find("Preview")), steps=30)
        self.assert_shows((250, 250, 250), ("250", "250", "250"), "#FAFAFA", "#333333")
        self.assertEqual(editor.text(), page, "the editor kept what was dragged")

    def test_text_dragged_from_an_editor_onto_a_field_is_copied_never_moved(self):
        t = self.tintor
        notes = "Notes on the header"
        editor = self.editor(notes)
        for field in FIELDS:
            start = editor.select("Notes")
            t.drag(start, t.center(t.find(field)), steps=30)
            wait_for(lambda: "N" in t.text(field), f"the text dropped into {field!r}")
            self.assertEqual(editor.text(), notes, "the editor kept what was dragged")
        self.assert_shows((0, 0, 0), tuple(t.text(field) for field in FIELDS), "#000000",
                          "#FFFFFF")

    def test_a_drag_from_the_preview_carries_the_color_under_the_pointer(self):
        t = self.tintor
        self.set_values("51", "102", "153")
        t.click(TEXT_COLOR)
        t.click(BARS[0])
        t.keys("Home")
        self.assert_shows((0, 255, 255), ("0", "255", "255"), "#336699", "#00FFFF")
        editor = self.editor("")
        word = t.center(t.find("Forecolor"))
        preview = t.extents(t.find("Preview"))
        around = (preview.x + preview.width // 2, preview.y + preview.height - 30)
        beside_word = (preview.x + 6, word[1])
        expected = ""
        for start, code, double in ((word, "#00FFFF", False), (around, "#336699", False),
                                    (beside_word, "#336699", False), (word, "#00FFFF", True)):
            if double:  # A press right after a click, within the double-click time.
                t.click_at(*start)
            t.drag(start, editor.point_at_end(), steps=30)
            expected += code
            wait_for(lambda: editor.text() == expected, f"{code} dropped into the editor")
        # Nothing moved in Tintor.
        self.assert_shows((0, 255, 255), ("0", "255", "255"), "#336699", "#00FFFF")

    def paste_and_read_the_report(self, data, mime_type=None):
        t = self.tintor
        offer = desktop.offer_clipboard(data, mime_type)
        try:
            t.click(BACKGROUND)
            t.keys("ctrl+v")
            box = t.find("Tintor", "alert")
            labels = [a for a in t.accessibles(box) if a.getRoleName() == "label"]
            message = next(a.name for a in labels if a.name)
            links = [a for a in t.accessibles(box) if a.getRoleName() == "link"]
            extents = t.extents(box)
            t.click("OK", "push button")
            wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
        finally:
            end_process(offer)
        self.assert_shows((0, 0, 0), ("0", "0", "0"), "#000000", "#FFFFFF")
        return message, links, extents

    def test_messages_show_pasted_text_as_text(self):
        link = "<a href='file:///etc/passwd'>see</a>"
        message, links, _ = self.paste_and_read_the_report(link)
        self.assertEqual(message, f"'{link}' is not a color code.")
        self.assertEqual(links, [])

        image = "<img width=900 height=600 src=x>"
        message, _, box = self.paste_and_read_the_report(image)
        self.assertEqual(message, f"'{image}' is not a color code.")
        self.assertLess(box.width, 600)
        self.assertLess(box.height, 300)

        message, _, _ = self.paste_and_read_the_report("a\u202eb\0c")
        self.assertEqual(message, "'a\ufffdb\ufffdc' is not a color code.")

        from PIL import Image
        png = io.BytesIO()
        Image.new("RGB", (4, 4)).save(png, "PNG")
        message, _, _ = self.paste_and_read_the_report(png.getvalue(), "image/png")
        self.assertEqual(message, "The clipboard holds no text.")

    def test_texts_that_wear_a_reader_down_get_an_answer(self):
        # Numbers too large for double precision, in the spaces converted in it.
        for text in ("lab(50 1e300 0)", "oklch(0.5 1e104 30)", "color(display-p3 1e300 0 0)",
                     "color(rec2020 1e200 0 0)"):
            message, _, _ = self.paste_and_read_the_report(text)
            self.assertEqual(message, f"'{text}' holds a number too large to work out its color.")
            self.assertIsNone(self.tintor.process.poll(), f"Tintor ended on {text}")
        # Variables that each use the one before twice, from nothing, 32 levels deep.
        doubling = ".a{--v0:;" + "".join(f"--v{i}:var(--v{i - 1})var(--v{i - 1});"
                                         for i in range(1, 32)) + "color:var(--v31) #336699}"
        offer = desktop.offer_clipboard(doubling)
        try:
            self.tintor.keys("ctrl+v")
            self.assert_shows((0, 0, 0), ("0", "0", "0"), "#000000", "#336699")
        finally:
            end_process(offer)

    def test_long_texts_are_answered_within_a_second(self):
        t = self.tintor
        summed = "".join(f"--c{i:06}:0;" for i in range(20_000))
        taken = "".join(f"--c{i:06}:0;" for i in range(10_000))
        texts = (
            ("a{" + "--x:1;" * 80_000 + " /**/" * 80_000 + "}", "is not a color code."),
            (".x{" + taken + "--all:" + " + ".join(f"var(--c{i:06})" for i in range(10_000)) +
             ";" + "".join(f"--d{i}:var(--all);" for i in range(24)) + "}",
             "makes more than a million tokens once its variables are put in."),
            ("a," * (5 * 1024 * 1024),
             "The text is 10 MB: Tintor reads colors from texts of up to 8 MB."),
        )

        def memory(field):
            with open(f"/proc/{t.process.pid}/status") as status:
                return next(int(line.split()[1]) for line in status if line.startswith(field))

        def peak_memory_from_now():
            # The peak is set back to what Tintor holds now.
            with open(f"/proc/{t.process.pid}/clear_refs", "w") as clear:
                clear.write("5")
            return memory("VmRSS")

        for text, reason in texts:
            with self.subTest(text=text[:20]):
                offer = desktop.offer_clipboard(text)
                try:
                    before = peak_memory_from_now()
                    started = time.monotonic()
                    t.keys("ctrl+v")
                    box = t.find("Tintor", "alert")
                    answered = time.monotonic() - started
                    message = next(a.name for a in t.accessibles(box)
                                   if a.getRoleName() == "label" and a.name)
                    grown = memory("VmHWM") - before
                    t.click("OK", "push button")
                    wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
                finally:
                    end_process(offer)
                print(f"\n{len(text) / 1024:.0f} KB answered after {answered:.2f} s; peak "
                      f"memory grew {grown / 1024:.1f} MB", flush=True)
                self.assertTrue(message.endswith(reason), message)
                # The sanitizers' own bookkeeping takes time and memory of its own.
                if not SANITIZED:
                    self.assertLess(answered, 1.0)
                    if len(text) > 8 * 1024 * 1024:
                        # Refused by its size alone, before it is read.
                        self.assertLess(grown, 50 * 1024)
                self.assertIsNone(t.process.poll())
        # The sum of 20,000 custom properties is a color, set at once.
        offer = desktop.offer_clipboard(
            ".x{" + summed + "color:rgb(calc(51" +
            "".join(f" + var(--c{i:06})" for i in range(20_000)) + ") 102 153)}")
        try:
            started = time.monotonic()
            t.keys("ctrl+v")
            wait_for(lambda: "#336699" in t.label_texts(), "the sum applied")
            if not SANITIZED:
                self.assertLess(time.monotonic() - started, 1.0)
        finally:
            end_process(offer)


    def test_a_translucent_text_color_is_painted_over_the_pasted_background(self):
        # As a web page copies a declaration: a no-break space after a colon.
        offer = desktop.offer_clipboard("background: #000080; color:\u00a0rgba(255, 255, 255, .5);")
        try:
            self.tintor.keys("ctrl+v")
            self.assert_shows((0, 0, 128), ("0", "0", "128"), "#000080", "#8080C0")
        finally:
            end_process(offer)
        self.assert_preview((0, 0, 128), (128, 128, 192))
        preview = self.tintor.find("Preview")
        def notes():
            lines = preview.description.split("\n")
            return lines[lines.index("Ctrl+Z undoes, Ctrl+Shift+Z redoes") + 1:]
        wait_for(lambda: notes() == ["rgba(255, 255, 255, .5) over #000080 is #8080C0."],
                 "the verdict saying what the text color was")


class BarsUnderTheWindowsStyleTest(ChannelBarScenarios, unittest.TestCase):
    ENVIRONMENT = {"QT_STYLE_OVERRIDE": "Windows"}


class BarsUnderADarkPaletteTest(ChannelBarScenarios, unittest.TestCase):
    """A dark palette handed over by the desktop's Qt settings (qt6ct)."""

    @classmethod
    def setUpClass(cls):
        cls.config = tempfile.TemporaryDirectory(prefix="tintor-config-")
        os.makedirs(os.path.join(cls.config.name, "qt6ct"))
        with open(os.path.join(cls.config.name, "qt6ct", "qt6ct.conf"), "w") as settings:
            settings.write("[Appearance]\ncustom_palette=true\n"
                           "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\n")
        cls.ENVIRONMENT = {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": cls.config.name}

    @classmethod
    def tearDownClass(cls):
        cls.config.cleanup()

    def setUp(self):
        super().setUp()
        box = self.tintor.extents(self.tintor.find("Web Safe Color"))
        wait_for(lambda: sum(self.tintor.pixel(box.x - 10, box.y)) < 200,
                 "the window to be painted dark")


if __name__ == "__main__":
    unittest.main()
