"""Ctrl+P takes a color from anywhere on the screen: on X11 from the pixels under the pointer, at
scales 1, 1.5 and 2, and through a stand-in desktop portal on Wayland and for an X11 program on a
Wayland desktop. Driven by real X input, read as a screen reader reads the window."""

import json
import os
import re
import subprocess
import tempfile
import time
import unittest

import colorchart
import textchart
import textpages
from desktop import Desktop, Program, Teller, end_process, wait_for

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = ("Red value", "Green value", "Blue value")
BARS = ("Red", "Green", "Blue")
MISSING_PORTAL = ("Picking a color from the screen needs xdg-desktop-portal with a backend for "
                  "this desktop.")
DESKTOP_FAILED = "The desktop could not pick a color."
POINTER_HELD = "Another program holds the pointer: try again."
# Far from the chart and from every window.
AWAY = (1500, 950)

desktop = None
chart = None


def setUpModule():
    global desktop, chart
    # Room for the window at twice its size beside the chart.
    desktop = Desktop(1600, 1000)
    chart = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "colorchart.py")],
                             env=desktop.env, stdout=subprocess.PIPE, text=True,
                             start_new_session=True)
    wait_for(lambda: chart.stdout.readline().strip() == "shown", "the color chart")


def tearDownModule():
    end_process(chart)
    chart.stdout.close()
    desktop.close()


def web_safe(rgb):
    return tuple(channel // 51 * 51 for channel in rgb)


def code(rgb):
    return "#%02X%02X%02X" % tuple(rgb)


class Picture(Teller):
    """A picture shown on the screen by colorchart.py, telling when the pointer over it is grabbed
    and let go."""

    def __init__(self, left, top, path, width, height):
        super().__init__(desktop.env, ["/usr/bin/python3", os.path.join(HERE, "colorchart.py"),
                                       "image", str(left), str(top), path, str(width),
                                       str(height)])
        try:
            self.expect("shown", what=path)
        except AssertionError:
            self.close()
            raise


class Picking:
    ENVIRONMENT = {}

    def setUp(self):
        self.tintor = Program(desktop, EXECUTABLE, environment=self.ENVIRONMENT)
        self.addCleanup(self.tintor.close)

    def fields(self):
        return tuple(int(self.tintor.text(field)) for field in FIELDS)

    def wait_shows(self, rgb, what=None):
        """Waits for the chosen color's fields and its code to show rgb."""
        wait_for(lambda: self.fields() == tuple(rgb) and code(rgb) in self.tintor.label_texts(),
                 what or f"the window to show {code(rgb)}")

    def act(self, name, role=None):
        """Presses a button or a check box as a screen reader does."""
        self.tintor.find(name, role).queryAction().doAction(0)

    def everything(self, pixels=True):
        """What the window shows: fields, bars, labels, and its pixels on the screen."""
        t = self.tintor
        shown = ([t.text(field) for field in FIELDS], [t.value(bar) for bar in BARS],
                 [t.maximum(bar) for bar in BARS], sorted(t.label_texts()))
        if not pixels:
            return shown
        x, y, width, height = desktop.window_geometry(t.window_id)
        return shown + (desktop.screenshot().crop((x, y, x + width, y + height)).tobytes(),)

    def window_box(self, frame=False):
        """The window on the screen in device pixels, with its frame or without: left, top,
        right, bottom, the last two just outside."""
        x, y, width, height = desktop.window_geometry(self.tintor.window_id)
        extents = desktop.run(["xprop", "-id", self.tintor.window_id, "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(n) for n in extents.stdout.split("=")[1].split(","))
        if not frame:
            left = right = top = bottom = 0
        return x - left, y - top, x + width + right, y + height + bottom

    def off_grid_text_color_in_web_safe_mode(self):
        """The text color stored as #050505 in web-safe mode, where the bars, at the end of their
        range, and the preview, started over in white, do not show it."""
        t = self.tintor
        self.act("Text color (FGCOLOR)")
        for field in FIELDS:
            t.find(field).queryEditableText().setTextContents("5")
        self.act("Set")
        self.wait_shows((5, 5, 5))
        self.act("Web Safe Color")
        wait_for(lambda: t.maximum("Red") == 5, "web-safe mode")
        self.assertEqual([t.value(bar) for bar in BARS], [5, 5, 5])
        self.assertIn("#050505", t.label_texts())


class PickingOnX11(Picking):
    """The window's own pick, at the scale its subclass gives."""

    def test_the_color_follows_the_pointer_and_a_click_takes_it(self):
        t = self.tintor
        t.keys("ctrl+p")
        for index, rgb in enumerate(colorchart.BLOCKS):
            desktop.xdotool("mousemove", *colorchart.block_centre(index))
            self.wait_shows(rgb, f"the color to follow the pointer to {code(rgb)}")
        # Stripes one device pixel wide, each read where it is.
        for offset in range(7):
            desktop.xdotool("mousemove", *colorchart.stripe(offset))
            self.wait_shows(colorchart.STRIPES[offset % 3], f"stripe {offset}")
        desktop.xdotool("click", "1")
        taken = colorchart.STRIPES[6 % 3]
        self.wait_shows(taken)
        self.assertTrue(t.find("Background color (BGCOLOR)").description.startswith(
            code(taken) + ". Contrast"))

        # The pick is over: the pointer no longer leads, and the color taken is one step.
        desktop.xdotool("mousemove", *colorchart.block_centre(0))
        t.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")
        t.keys("ctrl+shift+z")
        self.wait_shows(taken, "the pick redone")

    def test_arrow_keys_move_by_device_pixels_and_return_takes_in_web_safe_mode(self):
        t = self.tintor
        self.act("Web Safe Color")
        wait_for(lambda: t.maximum("Red") == 5, "web-safe mode")
        start_x, y = colorchart.stripe(0)
        desktop.xdotool("mousemove", start_x, y)
        t.keys("ctrl+p")
        self.wait_shows(web_safe(colorchart.STRIPES[0]))
        moves = (("Right", 1), ("shift+Right", 11), ("Left", 10), ("Up", 10), ("shift+Up", 10))
        for key, offset in moves:
            t.keys(key)
            self.wait_shows(web_safe(colorchart.STRIPES[offset % 3]), f"{key} to stripe {offset}")
        location = desktop.xdotool("getmouselocation", "--shell")
        self.assertIn(f"X={start_x + 10}\nY={y - 11}\n", location)
        t.keys("Return")
        t.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick taken and undone")
        t.keys("ctrl+shift+z")
        self.wait_shows(web_safe(colorchart.STRIPES[10 % 3]))
        # Snapped: the stripe of #1020F0 shows as #0000CC.
        t.keys("ctrl+p", "shift+Right", "Return")
        self.wait_shows((0x00, 0x00, 0xCC))

    def test_escape_puts_back_the_stored_off_grid_color_in_web_safe_mode(self):
        desktop.xdotool("mousemove", *AWAY)
        self.off_grid_text_color_in_web_safe_mode()
        fields, _, maxima, labels = self.everything(pixels=False)
        self.tintor.keys("ctrl+p")
        desktop.xdotool("mousemove", *colorchart.block_centre(1))
        # #6AC825, snapped as a pasted color is.
        self.wait_shows((0x66, 0x99, 0x00))
        desktop.xdotool("mousemove", *AWAY)
        self.wait_shows((0, 0, 0))
        self.tintor.keys("Escape")
        # The bars, which stood at the end of their range, show the color stored, as the fields
        # and the codes do.
        wait_for(lambda: self.everything(pixels=False) == (fields, [0, 0, 0], maxima, labels),
                 "the stored colors as they were before Ctrl+P")

    def test_a_still_pointer_follows_what_comes_under_it(self):
        t = self.tintor
        centre = colorchart.block_centre(0)
        desktop.xdotool("mousemove", *centre)
        t.keys("ctrl+p")
        self.wait_shows(colorchart.BLOCKS[0])
        # A window opens under the pointer, and closes again; the pointer does not move.
        patch = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "colorchart.py"), "patch", str(centre[0]),
             str(centre[1]), "208040"], env=desktop.env, stdout=subprocess.PIPE, text=True,
            start_new_session=True)
        try:
            wait_for(lambda: patch.stdout.readline().strip() == "shown", "the patch")
            self.wait_shows((0x20, 0x80, 0x40), "the color of the window opened under the pointer")
        finally:
            end_process(patch)
            patch.stdout.close()
        self.wait_shows(colorchart.BLOCKS[0], "the color under the window that closed")
        t.keys("Return")
        desktop.xdotool("mousemove", *colorchart.block_centre(2))
        t.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")
        t.keys("ctrl+shift+z")
        self.wait_shows(colorchart.BLOCKS[0], "what lay under the pointer taken")

    def test_a_pointer_held_by_another_program_ends_the_pick_at_once(self):
        from Xlib import X, display
        t = self.tintor
        # Another program holds the pointer, as an open menu or a drag does.
        other = display.Display(desktop.env["DISPLAY"])
        self.addCleanup(other.close)
        self.assertEqual(other.screen().root.grab_pointer(
            False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime),
            X.GrabSuccess)
        other.sync()
        t.keys("ctrl+p")
        t.find("Tintor", "alert")
        self.assertIn(POINTER_HELD, t.label_texts())
        t.keys("Return")
        wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
        other.ungrab_pointer(X.CurrentTime)
        other.sync()
        # Nothing is left waiting: the next Ctrl+P picks, and holds the pointer from then on.
        desktop.xdotool("mousemove", *colorchart.block_centre(0))
        t.keys("ctrl+p")
        self.wait_shows(colorchart.BLOCKS[0])
        self.assertEqual(other.screen().root.grab_pointer(
            False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime),
            X.AlreadyGrabbed)
        t.keys("Escape")
        self.wait_shows((0, 0, 0), "the pick cancelled")

    def test_a_button_held_since_before_the_pick_takes_nothing(self):
        t = self.tintor
        left, top, _, _ = self.window_box(frame=True)
        # The button goes down in the window, as on a bar's thumb at the start of a drag.
        desktop.xdotool("mousemove", left + 30, top + 30, "mousedown", "1")
        self.addCleanup(desktop.xdotool, "mouseup", "1")
        t.keys("ctrl+p")
        desktop.xdotool("mousemove", *colorchart.block_centre(1))
        self.wait_shows(colorchart.BLOCKS[1])
        desktop.xdotool("mouseup", "1")
        # Still picking: a press and a release, both in the pick, take.
        desktop.xdotool("mousemove", *colorchart.block_centre(2))
        self.wait_shows(colorchart.BLOCKS[2])
        desktop.xdotool("click", "1")
        desktop.xdotool("mousemove", *colorchart.block_centre(0))
        t.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")
        t.keys("ctrl+shift+z")
        self.wait_shows(colorchart.BLOCKS[2], "the clicked color taken")

    def show_text(self, left, top, text, background, pixels):
        process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "colorchart.py"), "text", str(left), str(top),
             text, background, str(pixels)],
            env=desktop.env, stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(lambda: (end_process(process), process.stdout.close()))
        wait_for(lambda: process.stdout.readline().strip() == "shown", "the text")

    def test_ctrl_shift_p_takes_a_text_and_its_background(self):
        t = self.tintor
        # Lighter than its background in blue: an edge contrasts more than the text itself.
        left, top = 1300, 850
        self.show_text(left, top, "3973E6", "FFF8E1", 24)
        label = t.find("Background color (BGCOLOR)")
        t.keys("ctrl+shift+p")
        desktop.xdotool("mousemove", left + 5, top + 5, "mousedown", "1")
        self.addCleanup(desktop.xdotool, "mouseup", "1")
        desktop.xdotool("mousemove", left + 120, top + 45)
        # The pair found so far is shown while the button is held.
        wait_for(lambda: {"#FFF8E1", "#3973E6"} <= t.label_texts(), "the pair followed")
        desktop.xdotool("mousemove", left + 250, top + 80, "mouseup", "1")
        self.wait_shows((0xFF, 0xF8, 0xE1), "the background taken, still chosen")
        tip = t.find(t.find("Preview").description, "tool tip")
        # First the level that the text's size asks for: 24 device pixels at the window's scale.
        # Sizes read from the letters' heights err small, so that text at the threshold of large
        # text may be judged as normal text, which asks for more contrast, never less.
        lines = tip.name.split("\n")
        size = re.match(r"About (\d+) px regular", lines[0])
        self.assertTrue(size, tip.name)
        css = 24 / float(self.ENVIRONMENT.get("QT_SCALE_FACTOR", "1"))
        self.assertLessEqual(abs(int(size.group(1)) - css), css * 0.15, lines[0])
        self.assertLessEqual(int(size.group(1)), css, lines[0])
        needed = "(3|4\\.5):1" if css >= 24 else "4\\.5:1"
        self.assertRegex(lines[0], f"needs {needed} for AA\\. It has 4\\.14:1")
        self.assertEqual(lines[1], "Text #3973E6 on background #FFF8E1")
        self.assert_verdict_stays_clear_of_the_codes(tip, "#FFF8E1", "#3973E6")
        self.assertTrue(label.description.startswith("#FFF8E1. Contrast"))
        t.keys("Escape", "ctrl+z")
        self.wait_shows((0, 0, 0), "both colors undone as one step")
        self.assertIn("#FFFFFF", t.label_texts())

        # A click without a drag reads the square around the pointer; an area of one color holds
        # no text, and nothing changes.
        t.keys("ctrl+shift+p")
        desktop.xdotool("mousemove", left + 200, top + 60, "click", "1")
        t.find("Tintor", "alert")
        self.assertIn("No text found in that area: it holds one color.", t.label_texts())
        t.keys("Return")
        wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
        self.wait_shows((0, 0, 0))
        # A click on the word's first letter.
        t.keys("ctrl+shift+p")
        desktop.xdotool("mousemove", left + 22, top + 26, "click", "1")
        self.wait_shows((0xFF, 0xF8, 0xE1), "the pair around the pointer taken")
        self.assertIn("#3973E6", t.label_texts())

    def test_ctrl_shift_p_over_a_gradient_and_a_paragraph(self):
        """White bold text on a band of gradient, above a paragraph with a link: the white text is
        taken with the gradient's color next to its strokes that contrasts least, and the verdict
        gives the level its size asks for, the background's range and every text color."""
        t = self.tintor
        left, top = 1150, 850
        process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "colorchart.py"), "heading", str(left),
             str(top)], env=desktop.env, stdout=subprocess.PIPE, text=True,
            start_new_session=True)
        self.addCleanup(lambda: (end_process(process), process.stdout.close()))
        wait_for(lambda: process.stdout.readline().strip() == "shown", "the heading")
        # The truth from the drawing: the lightest gradient color within two pixels of the white
        # strokes, which lie on the band left of its lightest end.
        image = colorchart.heading_image()
        rightmost = max(x for x in range(image.width) for y in range(50)
                        if min(image.getpixel((x, y))) >= 0xF0)
        worst = image.getpixel((min(rightmost + 2, image.width - 1), 2))
        t.keys("ctrl+shift+p")
        desktop.xdotool("mousemove", left + 2, top + 2, "mousedown", "1")
        self.addCleanup(desktop.xdotool, "mouseup", "1")
        desktop.xdotool("mousemove", left + colorchart.HEADING_WIDTH - 3,
                        top + colorchart.HEADING_HEIGHT - 3, "mouseup", "1")
        wait_for(lambda: "#FFFFFF" in t.label_texts() and "#000000" not in t.label_texts(),
                 "the pair taken")
        tip = t.find(t.find("Preview").description, "tool tip")
        lines = tip.name.split("\n")
        scale = float(self.ENVIRONMENT.get("QT_SCALE_FACTOR", "1"))
        size = re.match(r"About (\d+) px bold: needs 4.5:1 for AA\. It has ([\d.]+):1: fails AA\.",
                        lines[0])
        self.assertTrue(size, tip.name)
        self.assertLessEqual(abs(int(size.group(1)) - 16 / scale), 16 / scale * 0.15, lines[0])
        self.assertTrue(lines[1].startswith("Background varies, #"), tip.name)
        taken = re.match(r"Text #FFFFFF on (#[0-9A-F]{6}): ([\d.]+):1, the lowest, taken", lines[2])
        self.assertTrue(taken, tip.name)
        found = tuple(int(taken.group(1)[i:i + 2], 16) for i in (1, 3, 5))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(found, worst)), 1,
                             f"read {taken.group(1)}, the worst is {worst}")
        self.assertEqual(lines[3], "Text #0D6EFD on #FFFFFF: 4.50:1")
        self.assertEqual(lines[4], "Text #212529 on #FFFFFF: 15.42:1")
        self.assertEqual(lines[5], f"Text #FFFFFF on background {taken.group(1)}")
        self.assert_verdict_stays_clear_of_the_codes(tip, taken.group(1), "#FFFFFF")

    def test_ctrl_shift_p_over_pieces_of_real_pages(self):
        """Pieces of Bootstrap and Bulma pages as Chromium drew them at the window's scale: a row
        of buttons, a navigation bar with a white brand and grayer links, white text on a
        gradient box and on a grainy photo, each on the white page. A drag over each takes the
        text that decides it, with the background next to its strokes, and the verdict passes no
        level that the text fails against the worst of what lies there."""
        t = self.tintor
        scale = float(self.ENVIRONMENT.get("QT_SCALE_FACTOR", "1"))
        # The window in the top left corner, its verdicts far from the pieces.
        desktop.xdotool("windowmove", "--sync", t.window_id, 0, 0)
        left, top, width, height = 1150, 850, 440, 140
        previous = None
        for case in ("Bootstrap 5.3.9/buttons", "Bootstrap 5.3.9/navbar",
                     "Bulma 1.0.4/gradient across", "Bootstrap 5.3.9/photo grain"):
            with self.subTest(case=case):
                texts = textpages.texts_of(case, scale)
                shot = textpages.path_of(texts[0]["piece"])
                truth = textpages.truth(case, scale, width, height)
                picture = Picture(left, top, shot, width, height)
                try:
                    shown = colorchart.cropped(shot, width, height).size
                    desktop.xdotool("mousemove", left + 1, top + 1)
                    t.keys("ctrl+shift+p")
                    picture.expect("grabbed", what=f"{case}: the pointer grabbed")
                    desktop.xdotool("mousedown", "1", "mousemove", left + shown[0] - 2,
                                    top + shown[1] - 2, "mouseup", "1")
                    picture.expect("released", what=f"{case}: the pointer let go")
                    pair = f"Text {code(truth['text'])} on background "

                    def verdict():
                        name = t.find("Preview").description
                        return name != previous and any(
                            line.startswith(pair) for line in name.split("\n")) and name

                    previous = wait_for(verdict, f"{case}: {code(truth['text'])} taken")
                    lines = t.find(previous, "tool tip").name.split("\n")
                    taken = next(line for line in lines if line.startswith(pair))
                    background = colorchart.rgb_of(taken[len(pair) + 1:])
                    if truth["plain"]:
                        self.assertEqual(background, truth["background"], case)
                    else:
                        self.assertEqual(
                            textpages.outcome(textpages.hundredths(truth["text"], background),
                                              truth["large"]), truth["outcome"], taken)
                    level = re.search(r"(fails AA|passes AA, not AAA|passes AA and AAA)\.$",
                                      lines[0])
                    if level:
                        self.assertLessEqual(
                            ["fails AA", "passes AA, not AAA",
                             "passes AA and AAA"].index(level.group(1)), truth["outcome"],
                            lines[0])
                finally:
                    picture.close()

    def assert_verdict_stays_clear_of_the_codes(self, tip, *codes):
        """The verdict after a take stays, untouched, for five seconds and more, and leaves the two
        codes just taken in sight."""
        t = self.tintor
        codes = [t.extents(t.find(code, "label")) for code in codes]
        for _ in range(10):
            time.sleep(0.5)
            self.assertTrue(t.has_state(tip, t.atspi.STATE_SHOWING), "the verdict closed by itself")
            box = t.extents(tip)
            for code in codes:
                self.assertFalse(box.x < code.x + code.width and code.x < box.x + box.width and
                                 box.y < code.y + code.height and code.y < box.y + box.height,
                                 "the verdict covers a code")

    def test_ctrl_shift_p_by_keyboard(self):
        t = self.tintor
        left, top = 1300, 850
        self.show_text(left, top, "F5E0DC", "1E1E2E", 24)
        self.act("Text color (FGCOLOR)")
        desktop.xdotool("mousemove", left + 4, top + 4)
        t.keys("ctrl+shift+p", "space")
        # Space marks the corner under the pointer; the arrows draw the piece out from there.
        t.keys(*["shift+Right"] * 12, *["shift+Down"] * 4)
        wait_for(lambda: {"#F5E0DC", "#1E1E2E"} <= t.label_texts(), "the pair followed")
        t.keys("Return")
        self.wait_shows((0xF5, 0xE0, 0xDC), "the text color taken, still chosen")
        self.assertIn("#1E1E2E", t.label_texts())
        tip = t.find(t.find("Preview").description, "tool tip")
        self.assert_verdict_stays_clear_of_the_codes(tip, "#1E1E2E", "#F5E0DC")

    def test_escape_or_a_right_click_ends_a_text_check_with_everything_as_it_was(self):
        t = self.tintor
        left, top = 1300, 850
        self.show_text(left, top, "3973E6", "FFF8E1", 24)
        desktop.xdotool("mousemove", *AWAY)
        before = self.everything()
        for cancel in (("key", "Escape"), ("click", "3")):
            with self.subTest(cancel=cancel[0]):
                t.keys("ctrl+shift+p")
                desktop.xdotool("mousemove", left + 5, top + 5, "mousedown", "1",
                                "mousemove", left + 250, top + 80)
                self.addCleanup(desktop.xdotool, "mouseup", "1")
                wait_for(lambda: {"#FFF8E1", "#3973E6"} <= t.label_texts(), "the pair followed")
                # With the left button still held.
                desktop.xdotool(*cancel)
                desktop.xdotool("mouseup", "1", "mousemove", *AWAY)
                wait_for(lambda: self.everything() == before, "everything as it was")

    def test_a_right_click_cancels_from_a_field(self):
        t = self.tintor
        desktop.xdotool("mousemove", *AWAY)
        t.find("Green value").queryComponent().grabFocus()
        wait_for(lambda: t.focused() == "Green value", "the field to have the focus")
        # The field's cursor blinks: the pixels are left out.
        before = self.everything(pixels=False)
        t.keys("ctrl+p")
        desktop.xdotool("mousemove", *colorchart.block_centre(2))
        self.wait_shows(colorchart.BLOCKS[2])
        desktop.xdotool("mousemove", *AWAY, "click", "3")
        wait_for(lambda: self.everything(pixels=False) == before,
                 "everything as it was before Ctrl+P")

    def test_over_its_own_window_nothing_is_followed_or_taken(self):
        t = self.tintor
        left, top, right, bottom = self.window_box(frame=True)
        t.keys("ctrl+p")
        desktop.xdotool("mousemove", *colorchart.block_centre(0))
        self.wait_shows(colorchart.BLOCKS[0])
        # The title bar, the window's own background, its frame's last pixel. The pick moves the
        # pointer one pixel left once it has handled the moves, clicks and keys before.
        for x, y in ((left + 40, top + 8), (left + 30, top + 30), (right - 1, bottom - 1)):
            desktop.xdotool("mousemove", x, y, "click", "1")
            t.keys("Return", "Left")
            wait_for(lambda: f"X={x - 1}\nY={y}\n" in desktop.xdotool("getmouselocation",
                                                                   "--shell"),
                     "the pick to move the pointer")
            self.assertEqual(self.fields(), colorchart.BLOCKS[0])
        # Still picking.
        desktop.xdotool("mousemove", *colorchart.block_centre(2))
        self.wait_shows(colorchart.BLOCKS[2])
        t.keys("Escape")
        self.wait_shows((0, 0, 0), "the pick cancelled")


class PickingAtScale1Test(PickingOnX11, unittest.TestCase):
    pass


class PickingAtScale1_5Test(PickingOnX11, unittest.TestCase):
    ENVIRONMENT = {"QT_SCALE_FACTOR": "1.5"}


class PickingAtScale2Test(PickingOnX11, unittest.TestCase):
    ENVIRONMENT = {"QT_SCALE_FACTOR": "2"}


class ThroughThePortal(Picking):
    """The desktop portal's pick, through a stand-in portal on the desktop's own session bus."""

    def portal(self, *arguments):
        """Starts the stand-in portal; returns a reader of the calls it received."""
        log = os.path.join(tempfile.mkdtemp(dir=desktop.runtime_dir), "calls")
        open(log, "w").close()
        process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "standinportal.py"), "--log", log,
             *map(str, arguments)],
            env=desktop.env, stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(lambda: (end_process(process), process.stdout.close()))
        self.portal_process = process
        wait_for(lambda: process.stdout.readline().strip() == "ready", "the stand-in portal")

        def calls():
            with open(log) as lines:
                return [json.loads(line) for line in lines]
        return calls

    def assert_called_as_specified(self, call):
        self.assertEqual(call["method"], "PickColor")
        self.assertRegex(call["options"]["handle_token"], r"^[A-Za-z0-9_]+$")
        self.assertEqual(list(call["options"]), ["handle_token"])
        expected_parent = "" if self.NATIVE_WAYLAND else f"x11:{int(self.tintor.window_id):x}"
        self.assertEqual(call["parent_window"], expected_parent)

    def assert_error_box(self, message=MISSING_PORTAL):
        t = self.tintor
        t.find("Tintor", "alert")
        self.assertIn(message, t.label_texts())
        t.keys("Return")
        wait_for(lambda: t.control("Tintor", "alert") is None, "the box to close")
        # Its keys reach the window again.
        wait_for(lambda: t.has_state(t.application.getChildAtIndex(0), t.atspi.STATE_ACTIVE),
                 "the window to be active again")

    def test_a_color_given_is_applied_as_a_paste_is(self):
        # 127.5 and 63.75: a half goes up.
        calls = self.portal("--color", "0.5", "0.25", "1")
        self.tintor.keys("ctrl+p")
        self.wait_shows((128, 64, 255))
        self.assert_called_as_specified(calls()[0])
        self.tintor.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")

        # Snapped in web-safe mode.
        self.act("Web Safe Color")
        self.tintor.keys("ctrl+p")
        self.wait_shows((102, 51, 255))
        self.assertEqual(len(calls()), 2)

    def test_ctrl_shift_p_reads_the_piece_of_screen_the_desktop_gives(self):
        image = os.path.join(tempfile.mkdtemp(dir=desktop.runtime_dir), "piece.png")
        calls = self.portal("--screenshot-uri", "file://" + image)
        # The chart's samples of 14 pixels, grayscale and subpixel, each as the desktop's
        # screenshot in turn.
        pieces = [sample for sample in textchart.samples()
                  if sample.pixels == 14 and not sample.bold and sample.hinted]
        for sample in pieces:
            textchart.save_sample(sample, 1, image)
            self.tintor.keys("ctrl+shift+p")
            wait_for(lambda: {"#" + sample.text, "#" + sample.background}
                     <= self.tintor.label_texts(), textchart.describe(sample, 1))
            self.assertEqual(self.fields(), textchart.rgb_of(sample.background))
        self.assertEqual(len(calls()), len(pieces))
        self.assertEqual(calls()[0]["method"], "Screenshot")
        self.assertEqual(calls()[0]["options"]["interactive"],
                         {"type": "Boolean", "value": "dbus.Boolean(True, variant_level=1)"})
        self.tintor.keys("Escape", "ctrl+z")
        self.wait_shows(textchart.rgb_of(pieces[-2].background), "both colors undone as one step")
        self.assertIn("#" + pieces[-2].text, self.tintor.label_texts())
        # An answer that is no image of the screen.
        end_process(self.portal_process)
        self.portal("--screenshot-uri", "https://example.invalid/piece.png")
        self.tintor.keys("ctrl+shift+p")
        self.assert_error_box("The desktop answered with no image of the screen.")
        self.wait_shows(textchart.rgb_of(pieces[-2].background), "nothing changed")
        self.assertIn("#" + pieces[-2].text, self.tintor.label_texts())

    def test_the_window_works_on_while_the_portal_picks(self):
        t = self.tintor
        answer = os.path.join(desktop.runtime_dir, f"answer-{id(self)}")
        calls = self.portal("--color", "0.2", "0.4", "0.6", "--answer-when", answer)
        t.keys("ctrl+p")
        wait_for(lambda: len(calls()) == 1, "the portal to be called")
        t.find("Red value").queryEditableText().setTextContents("7")
        self.act("Set")
        self.wait_shows((7, 0, 0), "the window to work on")
        self.assertEqual(len(calls()), 1)
        open(answer, "w").close()
        self.wait_shows((0x33, 0x66, 0x99))
        t.keys("ctrl+z")
        self.wait_shows((7, 0, 0), "the pick undone alone")

    def test_a_portal_that_never_answers_is_given_up_by_escape_or_another_pick(self):
        t = self.tintor
        answer = os.path.join(desktop.runtime_dir, f"answer-{id(self)}")
        calls = self.portal("--color", "0.2", "0.4", "0.6", "--answer-when", answer)
        for keys in ("ctrl+p", "ctrl+shift+p"):
            with self.subTest(keys=keys):
                asked = len(calls())
                t.keys(keys)
                wait_for(lambda: len(calls()) == asked + 1, "the portal to be called")
                t.keys("Escape")
                wait_for(lambda: len(calls()) == asked + 2, "the request to be closed")
                request, close = calls()[asked:]
                self.assertEqual(close["method"], "Close")
                self.assertTrue(close["path"].endswith("/" + request["options"]["handle_token"]))
                self.wait_shows((0, 0, 0))
        # Another Ctrl+P closes the request under way and asks again.
        t.keys("ctrl+p")
        wait_for(lambda: len(calls()) == 5, "the portal to be called")
        t.keys("ctrl+p")
        wait_for(lambda: len(calls()) == 7, "the first request closed and a second made")
        self.assertEqual([call["method"] for call in calls()[4:]],
                         ["PickColor", "Close", "PickColor"])
        self.assertNotEqual(calls()[6]["options"]["handle_token"],
                            calls()[4]["options"]["handle_token"])
        # The answer to the second is taken, as one step; nothing was said meanwhile.
        open(answer, "w").close()
        self.wait_shows((0x33, 0x66, 0x99))
        self.assertIsNone(t.control("Tintor", "alert"))
        t.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")

    def test_a_cancelled_pick_changes_nothing(self):
        calls = self.portal("--response", "1")
        for keys in ("ctrl+p", "ctrl+shift+p"):
            with self.subTest(keys=keys):
                asked = len(calls())
                self.tintor.keys(keys)
                wait_for(lambda: len(calls()) == asked + 1, "the portal to be called")
                # Once the answer is in, the key asks again; nothing was said or changed meanwhile.
                wait_for(lambda: (self.tintor.keys(keys), len(calls()) >= asked + 2)[1],
                         "a second pick after the cancelled one")
                self.assertIsNone(self.tintor.control("Tintor", "alert"))
                self.wait_shows((0, 0, 0))

    def test_each_failure_is_reported_as_what_it_is(self):
        for arguments, message in ((("--response", "2"), DESKTOP_FAILED),
                                   (("--pick-error", "org.freedesktop.DBus.Error.AccessDenied"),
                                    DESKTOP_FAILED),
                                   (("--color-text", "#336699"),
                                    "The desktop answered with no color.")):
            with self.subTest(arguments=arguments):
                calls = self.portal(*arguments)
                try:
                    self.tintor.keys("ctrl+p")
                    self.assert_error_box(message)
                    self.assertEqual(len(calls()), 1)
                    self.wait_shows((0, 0, 0))
                finally:
                    end_process(self.portal_process)

    def test_an_answer_before_the_reply_is_taken_once(self):
        calls = self.portal("--answer-before-reply", "--color", "0.2", "0.4", "0.6")
        self.tintor.keys("ctrl+p")
        self.wait_shows((0x33, 0x66, 0x99))
        self.tintor.keys("ctrl+z")
        self.wait_shows((0, 0, 0), "the pick undone")
        self.assertEqual(len(calls()), 1)

    def test_a_portal_too_old_to_pick_is_reported_and_not_called(self):
        calls = self.portal("--version", "1")
        self.tintor.keys("ctrl+p")
        self.assert_error_box()
        self.assertEqual(calls(), [])
        self.wait_shows((0, 0, 0))

    def test_a_portal_that_goes_away_without_answering_is_reported(self):
        calls = self.portal("--answer-when", os.path.join(desktop.runtime_dir, "never"))
        self.tintor.keys("ctrl+p")
        wait_for(lambda: len(calls()) == 1, "the portal to be called")
        end_process(self.portal_process)
        self.assert_error_box()
        self.wait_shows((0, 0, 0))

    def test_no_portal_is_reported(self):
        self.tintor.keys("ctrl+p")
        self.assert_error_box()
        self.wait_shows((0, 0, 0))


class PortalForX11OnWaylandTest(ThroughThePortal, unittest.TestCase):
    """An X11 program on a Wayland desktop sees no other program's pixels."""

    ENVIRONMENT = {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-of-the-desktop"}
    NATIVE_WAYLAND = False

    # The window manager closes the window at Alt+F4; the Wayland compositor of these tests, a
    # kiosk, has no key that closes a window.
    def test_closing_the_window_closes_the_desktops_picker(self):
        calls = self.portal("--answer-when", os.path.join(desktop.runtime_dir, "never"))
        self.tintor.keys("ctrl+p")
        wait_for(lambda: len(calls()) == 1, "the portal to be called")
        self.tintor.keys("alt+F4")
        wait_for(lambda: self.tintor.process.poll() is not None, "Tintor to end")
        close = calls()[1]
        self.assertEqual(close["method"], "Close")
        self.assertRegex(close["path"], r"^/org/freedesktop/portal/desktop/request/\w+/" +
                         calls()[0]["options"]["handle_token"] + "$")


class PortalOnWaylandTest(ThroughThePortal, unittest.TestCase):
    NATIVE_WAYLAND = True

    @classmethod
    def setUpClass(cls):
        cls.ENVIRONMENT = desktop.nested_compositor()

    def setUp(self):
        super().setUp()
        with open(f"/proc/{self.tintor.process.pid}/maps") as maps:
            self.assertNotIn("libqxcb", maps.read(), "Tintor runs as an X11 program")
        # X input goes to the compositor's window, and from there to the program.
        desktop.xdotool("windowactivate", "--sync", desktop.compositor_window)
        wait_for(lambda: self.tintor.application.getChildAtIndex(0).getState().contains(
            self.tintor.atspi.STATE_ACTIVE), "the window to be active")


if __name__ == "__main__":
    unittest.main()
