#!/usr/bin/python3
"""Takes the README's screenshots of Tintor's real window, under a virtual display: the window, the
window with the contrast verdict open over its preview, the same with the preview as seen with
deuteranopia (F7 twice), and the verdict after a text check over white text on a gradient above a
paragraph with a link.

Usage: scripts/screenshot.py [EXECUTABLE [DIRECTORY]]   (defaults: build/src/Tintor, docs)
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "realwindow"))
import colorchart  # noqa: E402
from desktop import Desktop, Program, end_process, wait_for  # noqa: E402


def save(image, folder, name):
    path = os.path.join(folder, name)
    image.save(path)
    print(f"wrote {path}")


def window_boxes(desktop, tintor):
    """The screen rectangles of every window Tintor shows, its tooltip included."""
    found = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(tintor.process.pid)],
                        check=False).stdout.split()
    boxes = []
    for window in found:
        shell = dict(line.split("=", 1) for line in desktop.xdotool(
            "getwindowgeometry", "--shell", window).split())
        x, y, width, height = (int(shell[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        if width > 1 and height > 1:
            boxes.append((x, y, x + width, y + height))
    return boxes


def with_verdict(desktop, tintor):
    """The window and its verdict, opened by resting the pointer on the preview."""
    preview = tintor.extents(tintor.find("Preview"))
    # Two moves, so that the preview sees the pointer come in and then rest.
    desktop.xdotool("mousemove", preview.x + 20, preview.y + 146)
    desktop.xdotool("mousemove", preview.x + 24, preview.y + 150)
    boxes = wait_for(lambda: window_boxes(desktop, tintor) if len(
        window_boxes(desktop, tintor)) > 1 else None, "the verdict to open")
    frame = tintor.frame_box()
    union = (min([frame[0]] + [b[0] for b in boxes]), min([frame[1]] + [b[1] for b in boxes]),
             max([frame[2]] + [b[2] for b in boxes]), max([frame[3]] + [b[3] for b in boxes]))
    return desktop.screenshot().crop(union)


def with_text_check(desktop, tintor):
    """A drag over the heading shown beside the window, and the verdict it leaves open."""
    frame = tintor.frame_box()
    left, top = frame[2] + 40, frame[1]
    chart = subprocess.Popen(
        ["/usr/bin/python3", colorchart.__file__, "heading", str(left), str(top)],
        env=desktop.env, stdout=subprocess.PIPE, text=True, start_new_session=True)
    try:
        wait_for(lambda: chart.stdout.readline().strip() == "shown", "the heading")
        tintor.keys("ctrl+shift+p")
        desktop.xdotool("mousemove", left + 2, top + 2, "mousedown", "1")
        desktop.xdotool("mousemove", left + colorchart.HEADING_WIDTH - 3,
                        top + colorchart.HEADING_HEIGHT - 3, "mouseup", "1")
        boxes = wait_for(lambda: window_boxes(desktop, tintor) if len(
            window_boxes(desktop, tintor)) > 1 else None, "the verdict to open")
        union = (min([frame[0], left] + [b[0] for b in boxes]),
                 min([frame[1], top] + [b[1] for b in boxes]),
                 max([frame[2], left + colorchart.HEADING_WIDTH] + [b[2] for b in boxes]),
                 max([frame[3], top + colorchart.HEADING_HEIGHT] + [b[3] for b in boxes]))
        return desktop.screenshot().crop(union)
    finally:
        end_process(chart)
        chart.stdout.close()


def main():
    executable = sys.argv[1] if len(sys.argv) > 1 else "build/src/Tintor"
    folder = sys.argv[2] if len(sys.argv) > 2 else "docs"
    desktop = Desktop(1400, 900)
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
            os.makedirs(folder, exist_ok=True)
            save(desktop.screenshot().crop(tintor.frame_box()), folder, "screenshot.png")

            save(with_verdict(desktop, tintor), folder, "verdict.png")

            desktop.xdotool("mousemove", 0, 0)
            wait_for(lambda: len(window_boxes(desktop, tintor)) == 1, "the verdict to close")
            tintor.keys("F7", "F7")
            wait_for(lambda: tintor.find("Preview").description.startswith(
                "Preview as seen with deuteranopia"), "the preview as seen with deuteranopia")
            save(with_verdict(desktop, tintor), folder, "vision.png")

            desktop.xdotool("mousemove", 0, 0)
            wait_for(lambda: len(window_boxes(desktop, tintor)) == 1, "the verdict to close")
            tintor.keys("shift+F7", "shift+F7")
            save(with_text_check(desktop, tintor), folder, "check.png")
        finally:
            tintor.close()
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
