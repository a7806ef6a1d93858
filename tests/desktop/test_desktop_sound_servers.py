"""The real program's sound through a desktop's sound server, recorded from a null sink's monitor and
measured from the samples: PipeWire with its PulseAudio server, through the driver the game chooses
there and through SDL's pulseaudio driver set by hand, and a PulseAudio server of its own; the
driver the game opens on each, and with no server at all; on a quiet machine and on two cores kept
busy, with a real-time priority to be had and without; and the server stopped in the middle of a
pull."""

import contextlib
import ctypes
import os
import resource
import subprocess
import tempfile
import time
import types
import unittest

import numpy as np

import desktop
import sound_server
from captured_sound import MS, PULL_PAUSES_MS, PULL_TICK, measure
from screens import MESSAGE, POINTER_ASIDE, main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
SERVERS = {"PipeWire": lambda: sound_server.PipeWire(pulse=True),
           "PulseAudio": sound_server.PulseAudio}
# (the server, the player's SDL_AUDIODRIVER or None, the driver the game then opens)
ROUTES = [("PipeWire", None, "pipewire"), ("PipeWire", "pulseaudio", "pulseaudio"),
          ("PulseAudio", None, "pulseaudio")]
NO_BUS = "unix:path=/nonexistent/corvane-no-bus"
NO_PRIORITY = ("corvane: sound may stutter under load: no real-time priority for its thread (the "
               "desktop's RealtimeKit does not answer and RLIMIT_RTPRIO allows none)\n")
CAP_SYS_NICE = 23
PR_CAPBSET_DROP = 24
RUNS_UNDER_LOAD = 3


def without_realtime_priority():
    """In the child before the program starts: a desktop that grants no real-time priority. Root
    keeps no CAP_SYS_NICE through the exec, and the resource limit allows none."""
    if os.geteuid() == 0:
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_CAPBSET_DROP, CAP_SYS_NICE, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "prctl(PR_CAPBSET_DROP)")
    resource.setrlimit(resource.RLIMIT_RTPRIO, (0, 0))


def priority_to_be_had():
    return os.geteuid() == 0 or resource.getrlimit(resource.RLIMIT_RTPRIO)[0] > 0


def stream_on_realtime_priority(pid):
    """Whether the program's sound stream runs on a real-time policy (SCHED_FIFO or SCHED_RR): SDL
    names its thread, its own or the one it runs PipeWire's stream on, SDLAudioP and a number.
    (PipeWire's own data thread takes one of its own where it can.)"""
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/stat") as f:
            name, rest = f.read().split("(", 1)[1].rsplit(")", 1)
        if name.startswith("SDLAudioP") and int(rest.split()[38]) in (1, 2):
            return True
    return False


def start(test, server, xserver, priority):
    env = {"XDG_RUNTIME_DIR": server.runtime}
    if not priority:
        env["DBUS_SYSTEM_BUS_ADDRESS"] = NO_BUS  # RealtimeKit listens on the system bus
    game = desktop.Game(BINARY, xserver, audio=test.audio, extra_env=env,
                        descriptors=None if priority else without_realtime_priority)
    test.addCleanup(game.kill)
    game.move(*POINTER_ASIDE)
    game.wait_for(title_box_shown, what="the title box")
    game.key("space")
    game.wait_for(main_screen_shown, what="the main screen")
    return game


def pull(game, after_keys=lambda: None):
    """A bet of one coin and a pull, until the game is done with it: the message changed after
    the pull's key, when the game had hidden its arrow, and the arrow shows again."""
    def new_message(before, what):
        game.wait_for(lambda s: not np.array_equal(s[MESSAGE], before), what=what)
    bet = game.screen()[MESSAGE]
    game.key("1")
    new_message(bet, "the bet")
    pulled = game.screen()[MESSAGE]
    game.key("space")
    after_keys()
    new_message(pulled, "the pull")
    game.wait_for(desktop.pointer_shown, timeout=60, what="the end of the pull")


class ThroughTheServer(unittest.TestCase):
    def run_with_each_driver(self, body):
        for name, audio, driver in ROUTES:
            with self.subTest(server=name, SDL_AUDIODRIVER=audio):
                self.audio, self.driver = audio, driver
                with contextlib.ExitStack() as stack:  # closed before the next: runs pile up
                    server = SERVERS[name]()
                    stack.callback(server.close)
                    xserver = desktop.XServer()
                    stack.callback(xserver.close)
                    body(server, xserver)

    def test_the_game_opens_pipewire_where_pipewire_serves_the_sound(self):
        def body(server, xserver):
            game = start(self, server, xserver, priority_to_be_had())
            self.assertEqual(server.players(), [self.driver])
            desktop.close_window(xserver, game.window)
            self.assertEqual(game.wait_exit(timeout=30), 0)
        self.run_with_each_driver(body)

    def test_without_a_server_the_game_plays_on_and_says_so_once(self):
        """Nothing answers in the runtime folder: SDL's own order, ALSA's device if there is one,
        else one line and no sound."""
        with desktop.XServer() as xserver, tempfile.TemporaryDirectory() as runtime:
            self.audio = None
            priority = priority_to_be_had()
            game = start(self, types.SimpleNamespace(runtime=runtime), xserver, priority)
            pull(game)
            desktop.close_window(xserver, game.window)
            self.assertEqual(game.wait_exit(timeout=30), 0)
            _, errors = game.output()
            errors = errors.removeprefix("" if priority else NO_PRIORITY)  # ALSA's, unprioritised
            self.assertLessEqual(len(errors.splitlines()), 1, errors)
            if errors:
                self.assertTrue(errors.startswith("corvane: no sound: "), errors)

    def pull_sounds_as_its_ticks_and_pauses(self, server, xserver, priority, exact=True):
        """A pull's 25 ticks and their pauses, each to the millisecond (unless not `exact`: then
        they are only shown); and the stream's thread on a real-time priority where one is to be
        had, else one line that says it is not."""
        server.record()
        game = start(self, server, xserver, priority)
        pull(game)
        # After its first renders: through a PulseAudio server they may come after the main screen.
        realtime = stream_on_realtime_priority(game.process.pid)
        game.key("Escape", "y", "space")
        self.assertEqual(game.wait_exit(timeout=30), 0)
        self.assertEqual(game.output(), ("", "" if priority else NO_PRIORITY))
        self.assertEqual(realtime, priority, "the stream on a real-time priority")
        ticks = [tones[0] for _, _, tones in measure(server.samples())
                 if len(tones) == 1 and tones[0].hz < 1000]
        route = f"{self.driver} ({'set' if self.audio else 'chosen'})"
        print(f"\n{route}: ticks {ticks}")
        pauses = [(after.onset - before.offset) / MS for before, after in zip(ticks, ticks[1:])]
        print(f"{route}: pauses (ms) {' '.join(f'{p:.3f}' for p in pauses)}")
        if exact:
            self.assert_tick_table(ticks, pauses)

    def assert_tick_table(self, ticks, pauses):
        self.assertEqual(len(ticks), 25, f"ticks heard: {ticks}")
        (_, [(hz, ms)]) = PULL_TICK
        for number, tick in enumerate(ticks, 1):
            self.assertAlmostEqual(tick.hz, hz, delta=0.01 * hz, msg=f"tick {number}")
            self.assertAlmostEqual(tick.ms, ms, delta=1.0, msg=f"tick {number}")
        for number, (pause, wanted) in enumerate(zip(pauses, PULL_PAUSES_MS), 1):
            self.assertAlmostEqual(pause, wanted, delta=1.0, msg=f"pause {number}")

    def test_a_pull_sounds_as_its_ticks_and_pauses(self):
        for priority in (True, False):
            if priority and not priority_to_be_had():
                continue  # neither root nor a resource limit that allows one
            with self.subTest(priority=priority):
                self.run_with_each_driver(
                    lambda server, xserver: self.pull_sounds_as_its_ticks_and_pauses(
                        server, xserver, priority))

    def test_a_pull_sounds_whole_on_two_busy_cores(self):
        """Everything, the server and the recorder too, on two cores that a CPU load keeps busy;
        several runs in a row, as the misses come in some runs and not others. Without a real-time
        priority the game says that sound may stutter under load, and there it does now and then
        (a server period, 5.3 ms, lost in about one pull in fifteen): those runs check the line
        and show the ticks."""
        cores = sorted(os.sched_getaffinity(0))[:2]
        self.addCleanup(os.sched_setaffinity, 0, os.sched_getaffinity(0))
        os.sched_setaffinity(0, cores)
        load = subprocess.Popen(["stress-ng", "--cpu", str(len(cores)), "--quiet"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.addCleanup(load.wait)
        self.addCleanup(load.terminate)
        for priority in (True, False):
            if priority and not priority_to_be_had():
                continue  # neither root nor a resource limit that allows one
            for run in range(1, RUNS_UNDER_LOAD + 1):
                with self.subTest(priority=priority, run=run):
                    self.run_with_each_driver(
                        lambda server, xserver: self.pull_sounds_as_its_ticks_and_pauses(
                            server, xserver, priority, exact=priority))

    def test_the_server_stopped_mid_spin_leaves_the_game_silent_and_running(self):
        def body(server, xserver):
            priority = priority_to_be_had()
            game = start(self, server, xserver, priority)
            # Stopped a few ticks into the pull.
            pull(game, after_keys=lambda: (time.sleep(1.0), server.stop_server()))
            desktop.close_window(xserver, game.window)
            code = game.wait_exit(timeout=30)
            _, errors = game.output()
            self.assertEqual(code, 0, errors)
            lost = errors.removeprefix("" if priority else NO_PRIORITY)
            self.assertEqual(len(lost.splitlines()), 1, errors)
            self.assertIn("sound lost", lost)
        self.run_with_each_driver(body)


if __name__ == "__main__":
    unittest.main()
