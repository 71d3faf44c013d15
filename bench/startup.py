#!/usr/bin/python3
"""Start-up time and idle memory of Tintor beside bare Qt windows, under a virtual display.

Start-up is the time from starting the executable to its window being mapped, seen as the X
server's MapNotify. Memory is the resident set once the program is idle. The programs run
interleaved, several times each; the medians and the ratios of Tintor to each yardstick are
printed. The yardsticks are a bare Qt window, the toolkit's floor, and the same window showing one
line of text, which also pays for the font machinery that any window with text needs.

Usage: bench/startup.py TINTOR BARE_WINDOW [RUNS]
"""

import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "realwindow"))
from desktop import end_process, start_xvfb  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Rss:"):
                return int(line.split()[1])
    raise RuntimeError("no Rss line")


def idle_resident_kib(pid, settle=0.3, timeout=10):
    """The resident set once it has stopped changing for `settle` seconds."""
    deadline = time.monotonic() + timeout
    last = resident_kib(pid)
    while time.monotonic() < deadline:
        time.sleep(settle)
        now = resident_kib(pid)
        if now == last:
            return now
        last = now
    return last


def measure(command, screen, env):
    """Seconds from start to the window's MapNotify, and the idle resident set in KiB."""
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    while screen.pending_events():
        screen.next_event()

    started = time.perf_counter()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        mapped = None
        deadline = started + 20
        while mapped is None:
            if not screen.pending_events():
                remaining = deadline - time.perf_counter()
                if remaining <= 0:
                    raise RuntimeError(f"{command} mapped no window")
                select.select([screen.fileno()], [], [], remaining)
            while screen.pending_events():
                event = screen.next_event()
                if event.type == X.MapNotify and not event.override:
                    mapped = time.perf_counter()
                    break
        return mapped - started, idle_resident_kib(program.pid)
    finally:
        program.terminate()
        program.wait(timeout=10)


def main():
    tintor, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    programs = {"Tintor": [tintor], "bare Qt window": [bare], "bare window with text": [bare, "--text"]}
    server, name = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=name)
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(variable, None)
        screen = xdisplay.Display(name)
        results = {program: [] for program in programs}
        for command in programs.values():  # Warm the file cache first.
            measure(command, screen, env)
        order = list(programs)
        for run in range(runs):
            for program in order[run % len(order):] + order[:run % len(order)]:
                results[program].append(measure(programs[program], screen, env))
        screen.close()
    finally:
        end_process(server)

    medians = {}
    print(f"Start-up and idle memory, medians of {runs} interleaved runs:")
    for program, samples in results.items():
        times, memory = zip(*samples)
        medians[program] = statistics.median(times), statistics.median(memory)
        print(f"  {program:<24} {medians[program][0] * 1000:7.1f} ms"
              f" {medians[program][1] / 1024:7.1f} MiB resident")
    for yardstick in ("bare Qt window", "bare window with text"):
        print(f"Ratio Tintor / {yardstick}: start-up"
              f" {medians['Tintor'][0] / medians[yardstick][0]:.2f} (goal: at most 1.25),"
              f" memory {medians['Tintor'][1] / medians[yardstick][1]:.2f} (goal: at most 1.15)")


if __name__ == "__main__":
    main()
