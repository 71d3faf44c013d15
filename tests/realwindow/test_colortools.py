"""Colors copied and pasted between Tintor and general color tools, gpick, gcolor3 and zenity's
color chooser, both ways, with real input, as a screen reader reads each program."""

import os
import subprocess
import unittest

from desktop import Desktop, Program, end_process, wait_for

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
FIELDS = ("Red value", "Green value", "Blue value")

desktop = None


def setUpModule():
    global desktop
    desktop = Desktop(1600, 1000)


def tearDownModule():
    desktop.close()


class ColorToolsTest(unittest.TestCase):
    def setUp(self):
        self.tintor = Program(desktop, EXECUTABLE)
        self.addCleanup(self.tintor.close)

    def tool(self, *command):
        """Starts a color tool; returns its accessible nodes, read afresh, and its window. A GTK
        program can take a while to start on a busy machine."""
        process = subprocess.Popen(command, env=desktop.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self.process = process
        self.addCleanup(process.stdout.close)
        self.addCleanup(end_process, process, True)
        registry = self.tintor.atspi.Registry
        application = wait_for(lambda: next(
            (a for a in registry.getDesktop(0) if a is not None and
             a.get_process_id() == process.pid and a.childCount), None), command[0],
            timeout=30)
        window = wait_for(lambda: desktop.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
            check=False).stdout.split()[:1], f"{command[0]}'s window", timeout=30)[0]

        def nodes(role):
            found, stack = [], [application]
            while stack:
                node = stack.pop()
                if node.getRoleName() == role:
                    found.append(node)
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            return found
        return nodes, window

    def click_in(self, window, node):
        desktop.xdotool("windowactivate", "--sync", window)
        self.tintor.click_at(*self.tintor.center(node))

    def tintor_shows(self, code):
        t = self.tintor
        wait_for(lambda: code in t.label_texts(), f"Tintor to show {code}")
        self.assertEqual(tuple(t.text(field) for field in FIELDS),
                         tuple(str(int(code[i:i + 2], 16)) for i in (1, 3, 5)))

    def copy_from_tintor(self, code):
        t = self.tintor
        for field, channel in zip(FIELDS, (1, 3, 5)):
            t.find(field).queryEditableText().setTextContents(str(int(code[channel:][:2], 16)))
        t.find("Set").queryAction().doAction(0)
        wait_for(lambda: code in t.label_texts(), f"Tintor to show {code}")
        desktop.xdotool("windowactivate", "--sync", t.window_id)
        t.keys("ctrl+c")
        wait_for(lambda: desktop.clipboard() == code, f"{code} on the clipboard")

    def paste_into_tintor(self):
        desktop.xdotool("windowactivate", "--sync", self.tintor.window_id)
        self.tintor.keys("ctrl+v")

    def test_gpick(self):
        # Tintor's code pasted into gpick's palette, where gpick once read black, and dragged.
        self.copy_from_tintor("#FF8000")
        nodes, window = self.tool("gpick")
        palette = nodes("table")[0]
        self.click_in(window, palette)
        self.tintor.keys("ctrl+v")
        def rows():
            return [c for c in (palette.getChildAtIndex(i) for i in range(palette.childCount))
                    if c.name == "#FF8000"]
        wait_for(lambda: len(rows()) == 1, "#FF8000 in the palette")
        # The preview's background dragged into the palette, from the corner that no window
        # covers.
        t = self.tintor
        preview = t.extents(t.find("Preview"))
        t.drag((preview.x + 8, preview.y + 8), t.center(palette), steps=40)
        wait_for(lambda: len(rows()) == 2, "#FF8000 dropped into the palette")
        cell = rows()[0]
        # gpick's copy, color data and text, pasted into Tintor.
        desktop.xdotool("windowactivate", "--sync", self.tintor.window_id)
        self.tintor.keys("ctrl+z")
        self.tintor_shows("#000000")
        self.click_in(window, cell)
        self.tintor.keys("ctrl+c")
        wait_for(lambda: "application/x-color" in desktop.run(
            ["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], check=False).stdout,
            "gpick's copy on the clipboard")
        self.paste_into_tintor()
        self.tintor_shows("#FF8000")

    def test_gcolor3(self):
        # Tintor's code pasted into gcolor3's hex field, which gcolor3 reads and writes back in
        # its own way, in small letters.
        self.copy_from_tintor("#FF8000")
        nodes, window = self.tool("gcolor3")
        hex_field = next(n for n in nodes("text") if n.queryText().getText(0, -1).startswith("#"))
        self.click_in(window, hex_field)
        self.tintor.keys("ctrl+a", "ctrl+v", "Return")
        wait_for(lambda: hex_field.queryText().getText(0, -1) == "#ff8000", "gcolor3 to read it")
        # gcolor3's code, copied from its field, pasted into Tintor.
        self.click_in(window, hex_field)
        self.tintor.keys("ctrl+a", "BackSpace")
        desktop.xdotool("type", "--delay", "20", "#336699")
        self.tintor.keys("Return", "ctrl+a", "ctrl+c")
        wait_for(lambda: desktop.clipboard() == "#336699", "gcolor3's code on the clipboard")
        self.paste_into_tintor()
        self.tintor_shows("#336699")

    def test_zenity(self):
        # Tintor's code pasted into the chooser's field, and chosen.
        self.copy_from_tintor("#FF8000")
        nodes, window = self.tool("zenity", "--color-selection", "--color=#336699")
        name = next(n for n in nodes("text") if n.name == "Color Name")
        self.click_in(window, name)
        self.tintor.keys("ctrl+a", "ctrl+v", "Return")
        self.tintor.click_at(*self.tintor.center(
            next(n for n in nodes("push button") if n.name == "Select")))
        self.assertEqual(self.process.stdout.read().strip(), "rgb(255,128,0)")
        # The chooser's swatch dragged onto the preview.
        t = self.tintor
        nodes, window = self.tool("zenity", "--color-selection", "--color=#336699")
        swatch = next(n for n in nodes("radio button") if t.extents(n).x > 0)
        desktop.xdotool("windowactivate", "--sync", window)
        t.drag(t.center(swatch), t.center(t.find("Preview")), steps=40)
        self.tintor_shows("#336699")
        desktop.xdotool("windowactivate", "--sync", t.window_id)
        t.keys("ctrl+z")
        self.tintor_shows("#FF8000")
        # The chooser's code, copied from its field, pasted into Tintor.
        name = next(n for n in nodes("text") if n.name == "Color Name")
        self.click_in(window, name)
        self.tintor.keys("ctrl+a", "ctrl+c")
        wait_for(lambda: desktop.clipboard() == "#336699", "the chooser's code on the clipboard")
        self.paste_into_tintor()
        self.tintor_shows("#336699")


if __name__ == "__main__":
    unittest.main()
