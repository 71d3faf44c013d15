"""The desktop portal as the machine installed it, with the GTK backend alone, started by the
desktop's own bus when Tintor first calls it. A desktop of its own: the accessibility bindings
stay with the first desktop a test process reads."""

import os
import time
import unittest

from desktop import Desktop, Program, wait_for

EXECUTABLE = os.environ.get("TINTOR_EXECUTABLE", "build/src/Tintor")
MISSING_PORTAL = ("Picking a color from the screen needs xdg-desktop-portal with a backend for "
                  "this desktop.")


class TheInstalledPortalTest(unittest.TestCase):
    """The desktop portal as the machine installed it, with the GTK backend alone, started by the
    desktop's bus when Tintor first calls it: that backend cannot pick, and Tintor says so at
    once, every time."""

    def test_ctrl_p_reports_at_once_twice_in_a_row(self):
        own = Desktop(services=("org.freedesktop.portal.Desktop",
                                "org.freedesktop.impl.portal.desktop.gtk",
                                "org.freedesktop.impl.portal.PermissionStore"))
        self.addCleanup(own.close)
        tintor = Program(own, EXECUTABLE, environment={"QT_QPA_PLATFORM": "xcb",
                                                       "WAYLAND_DISPLAY": "wayland-0"})
        self.addCleanup(tintor.close)
        for attempt in range(2):
            tintor.keys("ctrl+p")
            started = time.monotonic()
            wait_for(lambda: tintor.control("Tintor", "alert"), "the error box")
            elapsed = time.monotonic() - started
            self.assertIn(MISSING_PORTAL, tintor.label_texts())
            self.assertLess(elapsed, 1, f"the box came after {elapsed:.2f} s")
            tintor.keys("Return")
            wait_for(lambda: tintor.control("Tintor", "alert") is None, "the box to close")
        # This desktop's bus did start the real portal: the test met the real case.
        self.assertTrue(any(portal_on_bus(pid, own.env["DBUS_SESSION_BUS_ADDRESS"])
                            for pid in os.listdir("/proc") if pid.isdigit()))


def portal_on_bus(pid, address):
    """Whether a process is xdg-desktop-portal started for the bus at the given address."""
    try:
        name = os.path.basename(os.readlink(f"/proc/{pid}/exe"))
        with open(f"/proc/{pid}/environ", "rb") as environ:
            variables = environ.read().split(b"\0")
    except OSError:
        return False
    return (name == "xdg-desktop-portal" and
            f"DBUS_SESSION_BUS_ADDRESS={address}".encode() in variables)


if __name__ == "__main__":
    unittest.main()
