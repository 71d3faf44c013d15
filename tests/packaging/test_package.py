"""The .deb as a user gets it: its control fields, its files, and the program run from it."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "realwindow"))
from desktop import Desktop, Program, wait_for  # noqa: E402

BUILD_DIR = os.environ["TINTOR_BUILD_DIR"]
APP_ID = "org.tintor.Tintor"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="tintor-package-")
        subprocess.run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                        "-B", cls.scratch.name], check=True, capture_output=True, timeout=300)
        debs = [name for name in os.listdir(cls.scratch.name) if name.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.scratch.name, debs[0])
        cls.root = os.path.join(cls.scratch.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True, text=True,
                              capture_output=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "tintor")
        self.assertEqual(self.field("Version"), "1.0.0.0")
        depends = self.field("Depends")
        for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins",
                       "fonts-liberation2", "fonts-ipafont-gothic"):
            self.assertIn(needed, depends)
        self.assertEqual(self.field("Recommends"), "qt6-wayland")
        description = self.field("Description").splitlines()
        self.assertEqual(description[0], "Choose the background and text colors of a web page")
        self.assertGreater(len(description), 3, "an extended description")

    def test_lintian_finds_no_error(self):
        # The Maintainer field has no e-mail address because the project has none yet.
        lint = subprocess.run(["lintian", "--fail-on", "error", "--suppress-tags",
                               "malformed-contact", self.deb], text=True, capture_output=True,
                              timeout=300)
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
        self.assertNotIn("E: ", lint.stdout)

    def test_files_where_the_desktop_looks_for_them(self):
        share = os.path.join(self.root, "usr", "share")
        expected = [
            os.path.join(self.root, "usr", "bin", "Tintor"),
            os.path.join(share, "applications", f"{APP_ID}.desktop"),
            os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml"),
            os.path.join(share, "icons", "hicolor", "scalable", "apps", f"{APP_ID}.svg"),
        ] + [os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", f"{APP_ID}.png")
             for size in (16, 32, 48, 64, 128, 256)]
        expected += [os.path.join(share, "doc", "tintor", name) for name in ("copyright",
                                                                            "changelog.gz")]
        expected.append(os.path.join(share, "man", "man1", "Tintor.1.gz"))
        for path in expected:
            self.assertTrue(os.path.isfile(path), path)
        with open(os.path.join(share, "doc", "tintor", "copyright")) as copyright:
            text = copyright.read()
        self.assertTrue(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                        "copyright-format/1.0/"))
        self.assertIn("License: MIT", text)
        binary = subprocess.run(["file", os.path.join(self.root, "usr", "bin", "Tintor")],
                                text=True, capture_output=True, check=True).stdout
        self.assertIn(", stripped", binary)
        with open(os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml")) as metainfo:
            self.assertIn('<release version="1.0.0.0"', metainfo.read())

    def test_the_packaged_program_opens_its_window_and_closes_with_zero(self):
        desktop = Desktop()
        try:
            tintor = Program(desktop, os.path.join(self.root, "usr", "bin", "Tintor"))
            try:
                wait_for(lambda: {"#000000", "#FFFFFF"} <= tintor.label_texts(), "the hex codes")
                desktop.run(["wmctrl", "-i", "-c", tintor.window_id])
                self.assertEqual(tintor.process.wait(timeout=10), 0)
            finally:
                tintor.close()
        finally:
            desktop.close()


if __name__ == "__main__":
    unittest.main()
