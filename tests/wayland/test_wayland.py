"""Tintor as a native Wayland client of a headless compositor, read and driven through the
accessibility bus."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "realwindow"))
from desktop import Desktop, Program, wait_for  # noqa: E402

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
BARS = ("Red", "Green", "Blue")
FIELDS = ("Red value", "Green value", "Blue value")


class WaylandTest(unittest.TestCase):
    def test_opens_and_follows_a_bar_on_wayland(self):
        desktop = Desktop(wayland=True)
        self.addCleanup(desktop.close)
        tintor = Program(desktop, EXECUTABLE)
        self.addCleanup(tintor.close)

        # The program really is a Wayland client: Qt's Wayland plugin is loaded, its X11 one not.
        with open(f"/proc/{tintor.process.pid}/maps") as maps:
            libraries = maps.read()
        self.assertIn("libqwayland", libraries)
        self.assertNotIn("libqxcb", libraries)

        self.assertEqual(tintor.application.getChildAtIndex(0).name, "Tintor")
        labels = tintor.label_texts()
        self.assertLessEqual({"#000000", "#FFFFFF", "R", "G", "B", "Forecolor"}, labels)
        for caption, role in (("Background color (BGCOLOR)", "radio button"),
                              ("Text color (FGCOLOR)", "radio button"),
                              ("Web Safe Color", "check box"), ("Set", "push button")):
            self.assertIsNotNone(tintor.find(caption, role))
        self.assertTrue(tintor.has_state(tintor.find("Background color (BGCOLOR)"),
                                         tintor.atspi.STATE_CHECKED))
        self.assertEqual([tintor.text(field) for field in FIELDS], ["0", "0", "0"])
        self.assertEqual([tintor.value(bar) for bar in BARS], [0, 0, 0])
        self.assertEqual([tintor.maximum(bar) for bar in BARS], [255, 255, 255])

        tintor.find("Green").queryValue().currentValue = 200
        wait_for(lambda: "#00C800" in tintor.label_texts() and tintor.text("Green value") == "200",
                 "the code and the field to follow the bar")
        self.assertEqual(tintor.value("Green"), 200)

        # A headless compositor has no one to close the window, so the program is ended as a
        # session ends it, by SIGTERM: it must still be running then and end of that signal, not of
        # a crash before or on the way out.
        self.assertIsNone(tintor.process.poll(), "Tintor ended by itself")
        tintor.process.terminate()
        self.assertEqual(tintor.process.wait(timeout=10), -signal.SIGTERM)


if __name__ == "__main__":
    unittest.main()
