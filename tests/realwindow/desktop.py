"""A real desktop for Tintor: a virtual X display with a window manager, or a headless Wayland
compositor, and an accessibility bus.

Tintor is started as a user starts it, driven with real X input (xdotool), read the way a screen
reader reads it (AT-SPI) and looked at through screenshots. Every process started here is ended
by its own id, whatever happens to the test that started it.
"""

import ctypes
import os
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

WAIT_SECONDS = 10
INSTALLED_SERVICES = "/usr/share/dbus-1/services"


def bus_configuration(directory, services):
    """A session bus configuration of the desktop's own, written into directory: the bus starts
    only the named services, from their files as installed, and never whatever else the machine
    has installed (a desktop portal, a keyring, a notification daemon)."""
    service_dir = os.path.join(directory, "services")
    os.makedirs(service_dir, exist_ok=True)
    for service in services:
        shutil.copy(os.path.join(INSTALLED_SERVICES, f"{service}.service"), service_dir)
    configuration = os.path.join(directory, "session-bus.conf")
    with open(configuration, "w") as conf:
        conf.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir={directory}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{service_dir}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    return configuration


def wait_for(condition, what, timeout=WAIT_SECONDS):
    """Polls until condition() returns something true, and returns it; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except Exception:  # The accessibility tree changes under us while a window comes or goes.
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


def end_process(process, group=False):
    """Ends a process (and, with group, every process of its session) and reaps it."""
    if process is None or process.poll() is not None:
        return
    try:
        if group:
            os.killpg(process.pid, signal.SIGTERM)
        else:
            process.terminate()
        process.wait(timeout=5)
    except (subprocess.TimeoutExpired, ProcessLookupError):
        if group:
            os.killpg(process.pid, signal.SIGKILL)
        else:
            process.kill()
        process.wait(timeout=5)


class Teller:
    """A program of the tests' own on the desktop that tells what happens, a line at a time, such
    as a chart that tells when the pointer over it is grabbed."""

    def __init__(self, env, arguments, stdin=False):
        self.process = subprocess.Popen(
            arguments, env=env, stdin=subprocess.PIPE if stdin else None, stdout=subprocess.PIPE,
            text=True, start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def expect(self, *lines, what):
        for line in lines:
            try:
                got = self.lines.get(timeout=10)
            except queue.Empty:
                raise AssertionError(f"waiting for {what}") from None
            if got != line:
                raise AssertionError(f"{what}: it told {got!r}, not {line!r}")

    def close(self):
        if self.process.stdin:
            self.process.stdin.close()
        end_process(self.process)
        self.process.stdout.close()


def start_xvfb(width=1024, height=768):
    """A virtual X display on a free display number: the server process and the display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as display_pipe:
            number = wait_for(display_pipe.readline, "Xvfb to choose a display").strip()
    except BaseException:
        end_process(server)
        raise
    return server, f":{number}"


def adopt_orphans():
    """Makes this process the parent of every orphan among its descendants, such as the services
    a bus starts, so that they can be found and reaped here rather than left as zombies."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def end_adopted_children():
    """Ends and reaps the processes adopted by adopt_orphans()."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == os.getpid():
            try:
                os.kill(int(entry), signal.SIGTERM)
            except ProcessLookupError:
                pass
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            if os.waitpid(-1, os.WNOHANG) == (0, 0):
                time.sleep(0.05)
        except ChildProcessError:
            return


class Desktop:
    """A session bus (which starts the accessibility bus on demand, and the other services named)
    with either Xvfb and Openbox, or, with wayland, Weston's headless compositor, where Tintor runs
    as a native Wayland client."""

    def __init__(self, width=1024, height=768, wayland=False, services=()):
        adopt_orphans()
        self.processes = []
        self.wayland = wayland
        self.runtime_dir = tempfile.mkdtemp(prefix="tintor-desktop-")
        os.chmod(self.runtime_dir, 0o700)
        try:
            self._start(width, height, ("org.a11y.Bus", *services))
        except BaseException:
            self.close()
            raise

    def _start(self, width, height, services):
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"):
            self.env.pop(variable, None)
        if self.wayland:
            self._start_compositor(width, height)
        else:
            xvfb, display = start_xvfb(width, height)
            self.processes.append((xvfb, False))
            self.env["DISPLAY"] = display

        # The bus and whatever it starts (the accessibility bus and registry) share one process
        # group, so that ending the group ends them all.
        bus = subprocess.Popen(
            ["dbus-daemon", "--config-file", bus_configuration(self.runtime_dir, services),
             "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env,
            start_new_session=True)
        self.processes.append((bus, True))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = wait_for(
            bus.stdout.readline, "the session bus").strip()

        if self.wayland:
            return
        window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append((window_manager, False))
        wait_for(lambda: self.run(["wmctrl", "-m"], check=False).returncode == 0,
                 "the window manager")

    def _start_compositor(self, width, height):
        self.env.update(self._weston("tintor-wayland", "--backend=headless-backend.so",
                                     width, height))

    def nested_compositor(self, width=800, height=600):
        """A Wayland compositor in a window of this X display, so that X input reaches its
        clients: the environment that makes a program its native client."""
        environment = self._weston(f"tintor-nested-{len(self.processes)}",
                                   "--backend=x11-backend.so", width, height,
                                   "--use-pixman", "--shell=kiosk-shell.so")
        self.compositor_window = wait_for(lambda: self.run(
            ["xdotool", "search", "--class", "^Weston Compositor$"], check=False).stdout.split(),
            "the compositor's window")[0]
        return environment

    def _weston(self, socket, backend, width, height, *options):
        """Starts Weston on a socket of its own; the environment of its native clients."""
        compositor = subprocess.Popen(
            ["weston", backend, f"--socket={socket}", f"--width={width}", f"--height={height}",
             "--idle-time=0", *options],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.processes.append((compositor, True))
        wait_for(lambda: os.path.exists(os.path.join(self.runtime_dir, socket)),
                 "the Wayland compositor")
        return {"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland"}

    def run(self, command, check=True):
        return subprocess.run(command, env=self.env, check=check, capture_output=True,
                              text=True, timeout=WAIT_SECONDS)

    def xdotool(self, *arguments):
        return self.run(["xdotool", *map(str, arguments)]).stdout

    def window_geometry(self, window_id):
        """A window's place and size on the screen in device pixels, its frame left out: left,
        top, width, height."""
        geometry = self.run(["xwininfo", "-id", window_id]).stdout
        return tuple(int(re.search(rf"{key}:\s+(-?\d+)", geometry).group(1))
                     for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                                 "Height"))

    def clipboard(self):
        """The text on the clipboard, as another program reads it."""
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False).stdout

    def offer_clipboard(self, text, mime_type=None):
        """Puts text (or bytes of the given type) on the clipboard from another program, which
        serves it until it is ended."""
        data = text.encode() if isinstance(text, str) else text
        offer = subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-quiet",
                                  *(["-t", mime_type] if mime_type else [])],
                                 env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        offer.stdin.write(data)
        offer.stdin.close()
        targets = ["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"]
        wait_for(lambda: (mime_type or "UTF8_STRING") in self.run(targets, check=False).stdout,
                 "the clipboard to offer the data")
        return offer

    def screenshot(self):
        from PIL import ImageGrab
        return ImageGrab.grab(xdisplay=self.env["DISPLAY"]).convert("RGB")

    def close(self):
        for process, group in reversed(self.processes):
            end_process(process, group)
            if process.stdout:
                process.stdout.close()
        self.processes = []
        end_adopted_children()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


def accessibility(desktop):
    """pyatspi, connected to this desktop's buses (it reads the address when first imported)."""
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
    if "DISPLAY" in desktop.env:
        os.environ["DISPLAY"] = desktop.env["DISPLAY"]
    else:  # On Wayland the accessibility bus is found through the session bus alone.
        os.environ.pop("DISPLAY", None)
    import warnings
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    import pyatspi
    return pyatspi


class Program:
    """One run of Tintor on the desktop, seen through its accessibility tree."""

    def __init__(self, desktop, executable, arguments=(), environment=None):
        self.desktop = desktop
        self.atspi = accessibility(desktop)
        self.process = subprocess.Popen([executable, *arguments],
                                        env=dict(desktop.env, **(environment or {})),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        try:
            self.application = wait_for(self._find_application, "Tintor on the accessibility bus")
            # A Wayland client's windows are the compositor's business; X shows them to all.
            wayland = desktop.wayland or (environment or {}).get("QT_QPA_PLATFORM") == "wayland"
            self.window_id = None if wayland else wait_for(
                self._find_window, "Tintor's window to be mapped")
            wait_for(lambda: self.control("Red"), "the window's controls")
        except BaseException:
            self.close()
            raise

    def _find_application(self):
        for application in self.atspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def _find_window(self):
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", "^Tintor$"], check=False)
        return found.stdout.split()[0] if found.returncode == 0 else None

    # Reading, as a screen reader does.

    def accessibles(self, root=None):
        stack = [root or self.application]
        while stack:
            accessible = stack.pop()
            yield accessible
            stack.extend(accessible.getChildAtIndex(i) for i in range(accessible.childCount))

    def control(self, name, role=None):
        for accessible in self.accessibles():
            if accessible.name == name and (role is None or accessible.getRoleName() == role):
                return accessible
        return None

    def find(self, name, role=None):
        return wait_for(lambda: self.control(name, role), f"a control named {name!r}")

    # A bar tells its channel's value, in steps of 1 or of 51 in web-safe mode: its position is
    # that over its step.
    def value(self, name):
        value = self.find(name).queryValue()
        return int(value.currentValue) // int(value.minimumIncrement)

    def maximum(self, name):
        value = self.find(name).queryValue()
        return int(value.maximumValue) // int(value.minimumIncrement)

    def text(self, name):
        return self.find(name).queryText().getText(0, -1)

    def has_state(self, accessible, state):
        return accessible.getState().contains(state)

    def label_texts(self):
        return {a.name for a in self.accessibles() if a.getRoleName() == "label"}

    def focused(self):
        for accessible in self.accessibles():
            if self.has_state(accessible, self.atspi.STATE_FOCUSED):
                return accessible.name
        return None

    def extents(self, accessible):
        return accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)

    def center(self, accessible):
        box = self.extents(accessible)
        return box.x + box.width // 2, box.y + box.height // 2

    # Acting, as a user does.

    def click_at(self, x, y):
        self.desktop.xdotool("mousemove", x, y, "click", 1)

    def click(self, name, role=None):
        self.click_at(*self.center(self.find(name, role)))

    def drag(self, start, end, steps=60):
        (x0, y0), (x1, y1) = start, end
        self.desktop.xdotool("mousemove", x0, y0, "mousedown", 1)
        for step in range(1, steps + 1):
            self.desktop.xdotool("mousemove", x0 + (x1 - x0) * step // steps,
                                 y0 + (y1 - y0) * step // steps)
        # A hand rests on the target before letting go. A drag source sends no new position while
        # the target has yet to answer the last one, so a release at once would drop wherever the
        # last answered position lay. The pointer comes back to the end, so a bar ends as dragged.
        for y in (y1 + 1, y1):
            time.sleep(0.15)
            self.desktop.xdotool("mousemove", x1, y)
        time.sleep(0.15)
        self.desktop.xdotool("mouseup", 1)

    def keys(self, *keys):
        self.desktop.xdotool("key", "--clearmodifiers", *keys)

    def type_into(self, name, text):
        self.click(name)
        self.keys("ctrl+a", "BackSpace")
        if text:
            self.desktop.xdotool("type", "--delay", "20", text)
        wait_for(lambda: self.text(name) == text, f"{name!r} to read {text!r}")

    def pixel(self, x, y, image=None):
        return (image or self.desktop.screenshot()).getpixel((x, y))

    def frame_box(self):
        """The window with the frame the window manager drew around it, in screen pixels."""
        extents = self.desktop.run(["xprop", "-id", self.window_id, "_NET_FRAME_EXTENTS"]).stdout
        left, right, top, bottom = (int(n) for n in extents.split("=")[1].split(","))
        client = self.extents(self.application.getChildAtIndex(0))
        return (client.x - left, client.y - top, client.x + client.width + right,
                client.y + client.height + bottom)

    def close(self):
        end_process(self.process)
