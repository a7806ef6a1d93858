"""The desktop figures of bench/run, each printed with its goal: idle CPU on four screens against a
poll loop that never waits, key-to-ReadKey latency, Delay overshoot, launch to the first frame on
screen, resident memory, and the sound's delay from a key to a sound server's output. Everything
runs in a private X server (Xvfb), with SDL's dummy audio but for the sound's delay, which goes
through a private PipeWire.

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
# Preloaded, the game's wait for the desktop's next event returns at once: a poll loop.
NEVER_WAIT = os.path.join(BUILD, "bench", "corvane-bench-never-wait.so")
CONTROLLER_GAME = os.path.join(BUILD, "bench", "corvane-bench-controller-game")
KEY_LATENCY = os.path.join(BUILD, "bench", "corvane-bench-key-latency")
X_KEY_BASELINE = os.path.join(BUILD, "bench", "corvane-bench-x-key-baseline")
DELAY_OVERSHOOT = os.path.join(BUILD, "bench", "corvane-bench-delay-overshoot")
SINK_CLOCK = os.path.join(BUILD, "bench", "corvane-bench-sink-clock")
PULSE_SINK_CLOCK = os.path.join(BUILD, "bench", "corvane-bench-pulse-sink-clock")
# The poll loop's share is near a whole core whatever the span; a short one shows it.
POLL_LOOP_SECONDS = 5.0
LAUNCHES = 5
KEYS = 200
PRESSES = 12

# The desktop tests' harness and their screen predicates.
os.environ.setdefault("CORVANE_BINARY", GAME)
os.environ.setdefault("CORVANE_REPLAY", os.path.join(BUILD, "tools", "replay", "corvane-replay"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
import desktop  # noqa: E402
import numpy as np  # noqa: E402
import sound_server  # noqa: E402
from test_desktop_sound_servers import (NO_BUS, SERVERS, priority_to_be_had,  # noqa: E402
                                        stream_on_realtime_priority,
                                        without_realtime_priority)
from captured_sound import measure  # noqa: E402
from screens import (main_screen_shown, quit_dialog_gone, quit_dialog_shown,  # noqa: E402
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


def idle_shares(binary, x, seconds, extra_env=None):
    """{screen: share of one core} for a run through the four screens, and its peak memory."""
    game = desktop.Game(binary, x, extra_env=extra_env)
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
    poll_loop, _ = idle_shares(GAME, x, POLL_LOOP_SECONDS, {"LD_PRELOAD": NEVER_WAIT})
    for name, _ in SCREENS:
        print(f"idle CPU, {name + ':':18} {100 * shares[name]:6.3f}% of one core "
              f"({1000 * shares[name] * IDLE_SECONDS:.1f} ms in {IDLE_SECONDS:.0f} s); a poll loop "
              f"that never waits {100 * poll_loop[name]:5.1f}% "
              f"(goal under 0.2%: {verdict(shares[name] < 0.002)})")
    print(f"resident memory, peak over that run: {peak_mb:.1f} MB "
          f"(goal under 50 MB: {verdict(peak_mb < 50)})")
    with_controller, _ = idle_shares(CONTROLLER_GAME, x, IDLE_SECONDS)
    for name, _ in SCREENS:
        print(f"idle CPU with a game controller in, {name + ':':18} "
              f"{100 * with_controller[name]:6.3f}% of one core "
              f"(goal under 0.2%: {verdict(with_controller[name] < 0.002)})")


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


# What the game itself adds between a change's stamp and its samples' turn at the device, from
# src/platform/sdl/speaker_output.cpp: one buffer and the margin, (samples, ms), with the short
# cut of a real-time stream (through the pipewire driver, or to a PulseAudio of its own) and
# without.
GAME_LATENCY = {True: (512, 6), False: (1024, 25)}


def short_cut(server_name, driver, realtime):
    return realtime and (server_name == "PulseAudio" or driver == "pipewire")
# The pull button shows pressed this long before the no-coin warning starts
# (src/game/command_loop.cpp).
BUTTON_PAUSE_MS = 80
WARNING_HZ = 2000
REFERENCE_HZ = 1000  # corvane-bench-sink-clock's burst


class SinkClock:
    """corvane-bench-sink-clock on the server's sink: its monitor recorded, each buffer with the
    graph cycle's monotonic time, and reference bursts played on request."""

    PROGRAM = SINK_CLOCK

    def __init__(self, server):
        self.server = server
        self.recording = os.path.join(server.runtime, "sink-clock.raw")
        self.log = os.path.join(server.runtime, "sink-clock.log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen([self.PROGRAM, sound_server.SINK, self.recording],
                                            env=server.env, stdin=subprocess.PIPE, stdout=log,
                                            text=True)
        server.processes.append(self.process)  # ended with the server, should this fail
        desktop.wait_until(self.linked, "the sink clock's streams on the sink")

    def linked(self):
        return all(f"corvane-sink-clock-{stream}:" in self.server.run("pw-link", "-l")
                   for stream in ("monitor", "reference"))

    def reference(self):
        self.process.stdin.write("\n")
        self.process.stdin.flush()

    def close(self):
        """The recording, the monotonic ns of every sample, and the reference bursts' cycles."""
        self.process.stdin.close()
        self.process.wait(timeout=30)
        samples = np.fromfile(self.recording, dtype="<i2").astype(np.float64)
        times = np.zeros(len(samples))
        references = []
        self.periods = []  # (monotonic ns, samples) of every graph cycle
        with open(self.log) as log:
            for line in log:
                kind, *values = line.split()
                if kind == "capture":
                    first, count, now, _ = map(int, values)
                    times[first:first + count] = now + np.arange(count) * 1e9 / sound_server.RATE
                    self.periods.append((now, count))
                else:
                    references.append(int(values[0]))
        return samples, times, references


class PulseSinkClock(SinkClock):
    """corvane-bench-pulse-sink-clock on a PulseAudio server's sink: its monitor recorded, and
    which sample the sink played when, from the server's timing. The sink plays on the
    monotonic clock, one sample every 1/48000 s: the median of those readings places them all,
    and the monitor adds nothing to be taken off."""

    PROGRAM = PULSE_SINK_CLOCK

    def linked(self):
        return "corvane-sink-clock" in self.server.run("pactl", "list", "source-outputs")

    def reference(self):
        pass

    def period_ms(self):
        """The sink's configured latency, which its thread refills at."""
        for line in self.server.run("pactl", "list", "sinks").splitlines():
            if line.strip().startswith("Latency:"):
                return int(line.split("configured")[1].split()[0]) / 1000
        raise RuntimeError("no sink latency")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        samples = np.fromfile(self.recording, dtype="<i2").astype(np.float64)
        starts = []
        with open(self.log) as log:
            for line in log:
                _, _, _, now, playing = line.split()
                starts.append(int(now) - int(playing) * 1e9 / sound_server.RATE)
        times = float(np.median(starts)) + np.arange(len(samples)) * 1e9 / sound_server.RATE
        return samples, times, None


def onsets(samples, times, hz):
    """The monotonic ns at which each sound of `hz` begins in the recording (its first tone's
    half-amplitude point)."""
    found = []
    for _, _, tones in measure(samples):
        if tones and abs(tones[0].hz - hz) < 0.01 * hz:
            k = int(tones[0].onset)
            found.append(times[k] + (tones[0].onset - k) * 1e9 / sound_server.RATE)
    return found


def sound_delays(x, sender, server_name, audio, priority, launch=None):
    """Milliseconds from each key that pulls without a coin to the server's output of the no-coin
    warning, the button's pause taken off; what the monitor adds (ms), from the references; the
    sink's period (ms) while the game played; whether the game's stream ran on a real-time
    priority; and SDL's driver. `launch`, given the game's environment, starts another build."""
    server = SERVERS[server_name]()
    try:
        clock = SinkClock(server) if server_name == "PipeWire" else PulseSinkClock(server)
        env = {"XDG_RUNTIME_DIR": server.runtime}
        if not priority:
            env["DBUS_SYSTEM_BUS_ADDRESS"] = NO_BUS
        game = (launch(env) if launch else
                desktop.Game(GAME, x, audio=audio, extra_env=env,
                             descriptors=None if priority else without_realtime_priority))
        try:
            game.move(636, 476)
            reach_title(game)
            reach_command_loop(game)
            [driver] = set(server.players())  # one driver, however many streams it opens
            x.run("xdotool", "windowfocus", "--sync", game.window)
            pull = sender.keysym_to_keycode(XK.string_to_keysym("space"))
            sent = []
            for _ in range(PRESSES):
                time.sleep(random.uniform(0.5, 2.5))  # the speaker comes to rest, as between bets
                clock.reference()
                time.sleep(0.3)
                xtest.fake_input(sender, X.KeyPress, pull)
                xtest.fake_input(sender, X.KeyRelease, pull)
                sent.append(time.monotonic_ns())
                sender.flush()
                time.sleep(1.0)  # the warning over
            realtime = stream_on_realtime_priority(game.process.pid)  # after its first renders
            period = clock.period_ms() if server_name == "PulseAudio" else None
        finally:
            game.kill()
        samples, times, references = clock.close()
    finally:
        server.close()
    monitor = ([0] * PRESSES if references is None else
               [heard - played for heard, played
                in zip(onsets(samples, times, REFERENCE_HZ), references)])
    warnings = onsets(samples, times, WARNING_HZ)
    if len(warnings) != PRESSES or len(monitor) != PRESSES:
        raise RuntimeError(f"{server_name}, {driver}: {len(warnings)} warnings and {len(monitor)} references "
                           f"heard for {PRESSES} presses")
    added = float(np.median(monitor))
    delays = sorted((heard - added - key) / 1e6 - BUTTON_PAUSE_MS
                    for heard, key in zip(warnings, sent))
    if period is None:
        period = np.median([count for now, count in clock.periods
                            if sent[0] <= now <= sent[-1]]) * 1000 / sound_server.RATE
    return delays, (min(monitor) / 1e6, max(monitor) / 1e6), period, realtime, driver


# (the server, SDL_AUDIODRIVER): the game's own choice first, then each driver set by hand.
SOUND_ROUTES = [("PipeWire", None), ("PipeWire", "pipewire"), ("PipeWire", "pulseaudio"),
                ("PulseAudio", None)]


def sound_delay(x, sender):
    """Through each route, with a real-time priority to be had and without: the second is how
    the game ran before its stream took one."""
    for server_name, audio in SOUND_ROUTES:
        for priority in (True, False) if priority_to_be_had() else (False,):
            delays, monitor, period, realtime, driver = sound_delays(x, sender, server_name,
                                                                     audio, priority)
            samples, margin = GAME_LATENCY[short_cut(server_name, driver, realtime)]
            configured = samples / sound_server.RATE * 1000 + margin
            median = delays[len(delays) // 2]
            chosen = "the game's choice" if audio is None else "set by hand"
            if server_name == "PulseAudio":
                through = "to a PulseAudio server of its own"
                most = period + configured
                goal = (f" (goal at most the sink's period and the game's own latency, "
                        f"{most:.1f} ms: {verdict(median <= most)})")
            else:
                through = ("through pipewire-pulse" if driver == "pulseaudio"
                           else "straight to PipeWire")
                goal = (f" (goal at most 35 ms: {verdict(median <= 35)})"
                        if audio is None and realtime else "")
            print(f"key to the server's output ({driver} driver, {chosen}, {through}, "
                  f"{'on a real-time priority' if realtime else 'no real-time priority'}; "
                  f"{PRESSES} no-coin warnings after 0.8 to 2.8 s of silence, the button's "
                  f"{BUTTON_PAUSE_MS} ms taken off): median {median:.1f} ms, "
                  f"{delays[0]:.1f} to {delays[-1]:.1f} ms{goal}")
            print(f"  the sink's own period {period:.1f} ms; the game's own latency "
                  f"{configured:.1f} ms ({samples} samples and {margin} ms); the monitor's "
                  f"{monitor[0]:.1f} to {monitor[1]:.1f} ms taken off")


def main():
    with desktop.XServer(1024, 768) as x:
        # The bench's own connection, throughout: it sends the keys and watches the windows map.
        connection = display.Display(x.display)
        launch_time(x, connection)
        key_latency(x, connection)
        delay_overshoot(x)
        sound_delay(x, connection)
        idle_cpu(x)
        connection.close()


if __name__ == "__main__":
    main()
