#!/usr/bin/python3
"""Takes the README's screenshot of Tintor's real window, under a virtual display.

Usage: scripts/screenshot.py [EXECUTABLE [PNG]]   (defaults: build/src/Tintor, docs/screenshot.png)
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "realwindow"))
from desktop import Desktop, Program, wait_for  # noqa: E402


def main():
    executable = sys.argv[1] if len(sys.argv) > 1 else "build/src/Tintor"
    output = sys.argv[2] if len(sys.argv) > 2 else "docs/screenshot.png"
    desktop = Desktop()
    try:
        tintor = Program(desktop, executable)
        try:
            # A dark blue page with warm yellow text, composed as a user would.
            for field, value in (("Red value", "51"), ("Green value", "102"),
                                 ("Blue value", "153")):
                tintor.type_into(field, value)
            tintor.click("Set")
            tintor.click("Text color (FGCOLOR)")
            tintor.click("Green")
            tintor.keys("Home")
            for _ in range(51):
                tintor.keys("Right")
            tintor.click("Blue")
            tintor.keys("Home")
            wait_for(lambda: "#FF3300" in tintor.label_texts(), "the text color")
            tintor.click("Text color (FGCOLOR)")
            desktop.xdotool("mousemove", 0, 0)
            wait_for(lambda: tintor.pixel(*tintor.center(tintor.find("Preview"))) != (0, 0, 0),
                     "the preview to be painted")
            os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
            desktop.screenshot().crop(tintor.frame_box()).save(output)
            print(f"wrote {output}")
        finally:
            tintor.close()
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
