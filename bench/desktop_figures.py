"""The desktop figures of bench/run, each printed with its goal: idle CPU on four screens against a
poll loop that never waits, key-to-ReadKey latency, Delay overshoot, launch to the first frame on
screen and resident memory. Everything runs in a private X server (Xvfb), with SDL's dummy audio.

Usage: desktop_figures.py BUILD_DIR [IDLE_SECONDS]"""

import os
import random
import select
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1])
IDLE_SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
GAME = os.path.join(BUILD, "src", "corvane")
POLL_LOOP_GAME = os.path.join(BUILD, "bench", "corvane-bench-poll-loop-game")
KEY_LATENCY = os.path.join(BUILD, "bench", "corvane-bench-key-latency")
X_KEY_BASELINE = os.path.join(BUILD, "bench", "corvane-bench-x-key-baseline")
DELAY_OVERSHOOT = os.path.join(BUILD, "bench", "corvane-bench-delay-overshoot")
# The poll loop's share is near a whole core whatever the span; a short one shows it.
POLL_LOOP_SECONDS = 5.0
LAUNCHES = 5
KEYS = 200

# The desktop tests' harness and their screen predicates.
os.environ.setdefault("CORVANE_BINARY", GAME)
os.environ.setdefault("CORVANE_REPLAY", "")
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
import desktop  # noqa: E402
from test_desktop_play import (main_screen_shown, quit_dialog_gone, quit_dialog_shown,  # noqa: E402
                               title_box_shown)
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402


def verdict(met):
    return "met" if met else "MISSED"


def cpu_seconds(pid):
    """CPU time of every thread of the process so far, from the scheduler's nanosecond counts."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def cpu_share(pid, seconds):
    used, started = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - used) / (time.monotonic() - started)


def peak_resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


# The screens measured, each with the keys that lead to it from the previous one.
def reach_title(game):
    game.wait_for(title_box_shown, what="the title box")


def reach_command_loop(game):
    game.key("space")
    game.wait_for(main_screen_shown, what="the main screen")


def reach_quit_dialog(game):
    game.key("Escape")
    game.wait_for(quit_dialog_shown, what="the quit dialog")


def credits_at_rest(screen):
    # Whole lines of text (not a few stars of those colours): the first credit line in yellow at
    # y 150 and the last in green at y 290 are there together only once the scroll is over.
    return ((screen[150:158, 160:440] == 14).sum() > 50
            and (screen[290:298, 160:440] == 10).sum() > 50)


def reach_about_box_wait(game):
    game.key("n")
    game.wait_for(quit_dialog_gone, what="the cancel's wipe")
    game.key("semicolon")
    game.wait_for(credits_at_rest, what="the about box's wait")


SCREENS = [("title box", reach_title), ("command loop", reach_command_loop),
           ("quit dialog", reach_quit_dialog), ("about box's wait", reach_about_box_wait)]


def idle_shares(binary, x, seconds):
    """{screen: share of one core} for a run through the four screens, and its peak memory."""
    game = desktop.Game(binary, x)
    try:
        game.move(636, 476)
        shares = {}
        for name, reach in SCREENS:
            reach(game)
            time.sleep(1)  # the picture presented and the speaker at rest
            shares[name] = cpu_share(game.process.pid, seconds)
        return shares, peak_resident_mb(game.process.pid)
    finally:
        game.kill()


def idle_cpu(x):
    shares, peak_mb = idle_shares(GAME, x, IDLE_SECONDS)
    poll_loop, _ = idle_shares(POLL_LOOP_GAME, x, POLL_LOOP_SECONDS)
    for name, _ in SCREENS:
        print(f"idle CPU, {name + ':':18} {100 * shares[name]:6.3f}% of one core "
              f"({1000 * shares[name] * IDLE_SECONDS:.1f} ms in {IDLE_SECONDS:.0f} s); a poll loop "
              f"that never waits {100 * poll_loop[name]:5.1f}% "
              f"(goal under 0.2%: {verdict(shares[name] < 0.002)})")
    print(f"resident memory, peak over that run: {peak_mb:.1f} MB "
          f"(goal under 50 MB: {verdict(peak_mb < 50)})")


def first_title_pixel(window):
    """Where a pixel of the title box's grey panel lies in the window."""
    geometry = window.get_geometry()
    scale = min(geometry.width // desktop.WIDTH, geometry.height // desktop.HEIGHT)
    left = (geometry.width - desktop.WIDTH * scale) // 2
    top = (geometry.height - desktop.HEIGHT * scale) // 2
    return left + 300 * scale, top + 160 * scale


def next_event(connection, deadline):
    while connection.pending_events() == 0:
        if not select.select([connection], [], [], max(0.0, deadline - time.monotonic()))[0]:
            raise RuntimeError("the game's window never came")
    return connection.next_event()


def launch_to_title(x, watcher):
    """Seconds from starting the program to the title box's grey on screen, read straight from the
    window as fast as the X server answers."""
    watcher.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    watcher.sync()
    while watcher.pending_events():
        watcher.next_event()
    started = time.monotonic()
    game = subprocess.Popen([GAME], env=dict(x.env, SDL_AUDIODRIVER="dummy"),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    try:
        deadline = started + 20
        while True:
            event = next_event(watcher, deadline)
            if event.type == X.MapNotify and event.window.get_wm_name() == desktop.TITLE:
                window = event.window
                break
        px, py = first_title_pixel(window)
        while window.get_image(px, py, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3] != b"\xaa\xaa\xaa":
            if time.monotonic() > deadline:
                raise RuntimeError("the title box never showed")
        return time.monotonic() - started
    finally:
        game.send_signal(signal.SIGTERM)
        game.wait(timeout=10)


def launch_time(x, connection):
    times = sorted(launch_to_title(x, connection) for _ in range(LAUNCHES))
    median = times[len(times) // 2]
    print(f"launch to the first frame (the title box) on screen: median {1000 * median:.1f} ms, "
          f"slowest {1000 * times[-1]:.1f} ms of {LAUNCHES} launches "
          f"(goal under 100 ms: {verdict(median < 0.1)})")


def key_latencies(x, sender, program):
    """Milliseconds from each key sent through XTest to its arrival in `program`, which prints
    the monotonic time of each key it takes; sorted."""
    bench = subprocess.Popen([program], env=dict(x.env, SDL_AUDIODRIVER="dummy"),
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    try:
        window = x.run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                       desktop.TITLE).stdout.split()[0]
        x.run("xdotool", "windowfocus", "--sync", window)
        key = sender.keysym_to_keycode(XK.string_to_keysym("a"))
        escape = sender.keysym_to_keycode(XK.string_to_keysym("Escape"))
        time.sleep(0.5)
        latencies = []
        for _ in range(KEYS):
            xtest.fake_input(sender, X.KeyPress, key)
            xtest.fake_input(sender, X.KeyRelease, key)
            sent = time.monotonic_ns()
            sender.flush()
            arrived = int(bench.stdout.readline().split()[1])
            latencies.append((arrived - sent) / 1e6)
            time.sleep(random.uniform(0.02, 0.05))  # long enough for the host to wait idle again
        xtest.fake_input(sender, X.KeyPress, escape)
        xtest.fake_input(sender, X.KeyRelease, escape)
        sender.flush()
        bench.wait(timeout=10)
    finally:
        if bench.poll() is None:
            bench.kill()
            bench.wait()
    return sorted(latencies)


def spread(sorted_ms):
    return (f"median {sorted_ms[len(sorted_ms) // 2]:.3f} ms, 99th percentile "
            f"{sorted_ms[len(sorted_ms) * 99 // 100]:.3f} ms, max {sorted_ms[-1]:.3f} ms")


def key_latency(x, sender):
    game = key_latencies(x, sender, KEY_LATENCY)
    bare = key_latencies(x, sender, X_KEY_BASELINE)
    median = game[len(game) // 2]
    print(f"key to ReadKey (XTest, {KEYS} keys to a waiting game): {spread(game)} "
          f"(goal under 1 ms: {verdict(median < 1)})")
    print(f"  the same keys to a bare Xlib window: {spread(bare)}")


def delay_overshoot(x):
    run = subprocess.run([DELAY_OVERSHOOT], env=dict(x.env, SDL_AUDIODRIVER="dummy"),
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, check=True)
    print(run.stdout, end="")


def main():
    with desktop.XServer(1024, 768) as x:
        # Held open throughout: the X server resets whenever its last client leaves, and refuses
        # connections meanwhile.
        connection = display.Display(x.display)
        launch_time(x, connection)
        key_latency(x, connection)
        delay_overshoot(x)
        idle_cpu(x)
        connection.close()


if __name__ == "__main__":
    main()
