"""The Windows build's figures of bench/run, under Wine (so Wine's costs are in them): launch to
the title box's first frame, idle CPU on the title box and in the command loop, of the game's
process and the Wine server together, with the times a second the game's threads woke, and a key's
sound through WASAPI on Wine's PulseAudio driver to a private PipeWire's sink (through
pipewire-pulse). One private X server and Wine prefix, as tests/windows has.

Usage: wine_figures.py WINDOWS_BUILD_DIR BENCH_BUILD_DIR [IDLE_SECONDS] (the second holds the
native corvane-bench-sink-clock)"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
os.environ["CORVANE_WINDOWS_BUILD"] = os.path.abspath(sys.argv[1])
# The desktop harness reads the screen's colours from a Linux replay: the one tests/windows builds.
os.environ.setdefault("CORVANE_REPLAY", os.path.join(os.environ["CORVANE_WINDOWS_BUILD"], "native",
                                                   "tools", "replay", "corvane-replay"))
os.environ.setdefault("CORVANE_BINARY", "")
BENCH_BUILD = os.path.abspath(sys.argv[2])
IDLE_SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
LAUNCHES = 5
sys.path.insert(0, os.path.join(HERE, "..", "tests", "windows"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
import wine  # noqa: E402
sys.argv[1:] = [BENCH_BUILD]  # the native build's sink clock, for desktop_figures
from desktop_figures import PRESSES, cpu_seconds, sound_delays, verdict  # noqa: E402
from screens import main_screen_shown, title_box_shown  # noqa: E402
from Xlib import display  # noqa: E402


def wineserver_pid(prefix):
    """The Wine server of this prefix (one runs for every prefix in use)."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"wineserver" not in f.read():
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    raise RuntimeError("no Wine server for the prefix")


def launch_to_title(session):
    started = time.monotonic()
    game = wine.Game(session)
    try:
        game.wait_for(title_box_shown, what="the title box")
        return time.monotonic() - started
    finally:
        game.kill()


def runs(pid):
    """How many times the process's threads have been put on a core so far: each wake-up is one,
    and each answer of the Wine server a thread waited for."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[2])
        except OSError:
            continue  # a thread that ended meanwhile
    return total


def idle_shares(pids, seconds):
    """Each process's share of one core over `seconds`, and the first one's wake-ups a second."""
    used, woken, started = list(map(cpu_seconds, pids)), runs(pids[0]), time.monotonic()
    time.sleep(seconds)
    spent = time.monotonic() - started
    shares = [(after - before) / spent for before, after in zip(used, map(cpu_seconds, pids))]
    return shares, (runs(pids[0]) - woken) / spent


def sound_delay(session):
    sender = display.Display(session.x.display)
    try:
        delays, monitor, period, _, driver = sound_delays(
            session.x, sender, "PipeWire", None, True,
            launch=lambda env: wine.Game(session, audio=None, extra_env=env))
    finally:
        sender.close()
    print(f"under Wine: key to the server's output (WASAPI on Wine's {driver} driver, through "
          f"pipewire-pulse; {PRESSES} no-coin warnings): median {delays[len(delays) // 2]:.1f} "
          f"ms, {delays[0]:.1f} to {delays[-1]:.1f} ms (the sink's own period {period:.1f} ms; "
          f"the monitor's {monitor[0]:.1f} to {monitor[1]:.1f} ms taken off)")


def main():
    session = wine.Wine()
    try:
        launch_to_title(session)  # the prefix's first program start is Wine's, not the game's
        times = sorted(launch_to_title(session) for _ in range(LAUNCHES))
        print(f"under Wine: launch to the first frame (the title box): median "
              f"{1000 * times[len(times) // 2]:.0f} ms, slowest {1000 * times[-1]:.0f} ms of "
              f"{LAUNCHES} (the screen read every 0.1 s; the Linux goal: under 100 ms)")
        server = wineserver_pid(session.env["WINEPREFIX"])
        game = wine.Game(session)
        try:
            game.move(636, 476)
            for name, shown, key in (("title box", title_box_shown, None),
                                     ("command loop", main_screen_shown, "space")):
                if key:
                    game.key(key)
                game.wait_for(shown, what=f"the {name}")
                time.sleep(1)
                (own, wine_server), woken = idle_shares([game.process.pid, server],
                                                        IDLE_SECONDS)
                print(f"under Wine: idle CPU, {name + ':':14} the game {100 * own:6.3f}% of one "
                      f"core (the Linux goal under 0.2%: {verdict(own < 0.002)}), the Wine server "
                      f"{100 * wine_server:6.3f}%; the game's threads woke {woken:5.1f} times a "
                      f"second (each Wine server call a wake-up; the Linux game: 0)")
        finally:
            game.kill()
        sound_delay(session)
    finally:
        session.close()


if __name__ == "__main__":
    main()
