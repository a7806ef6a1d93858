"""Faults from the desktop around the real program: the run ended from outside on every screen (the
window's close button, SIGINT, SIGTERM), no audio device, the focus lost while a button is held,
and a key held down through a pull against the bounded key queue."""

import ctypes
import os
import resource
import signal
import subprocess
import time
import unittest

from Xlib import X, display

import desktop
from captured_sound import ACCEPTANCE_CHIRP, Capture, measure
from desktop import WINNING_TIME, frozen_clock, stdout_full, time_to_exit
from screens import BUTTONS, FRAMES_SCRIPT, POINTER_ASIDE, Screens

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
END_WITHIN_S = 0.2
PR_SET_CHILD_SUBREAPER = 36

def setUpModule():
    # Whatever the program leaves behind when it ends is handed to this process, to be seen.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def children_of_this_process():
    """(pid, state) of every process whose parent is this one."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                state, parent = f.read().rsplit(")", 1)[1].split()[:2]
        except OSError:
            continue
        if int(parent) == os.getpid():
            found.append((int(entry), state))
    return found


def close_request(game):
    # Its figure includes opening the X connection that sends it.
    desktop.close_window(game.x, game.window)


def interrupt(game):
    game.process.send_signal(signal.SIGINT)


def terminate(game):
    game.process.send_signal(signal.SIGTERM)


def quit_signal(game):
    game.process.send_signal(signal.SIGQUIT)


ENDS = [("close button", close_request), ("SIGINT", interrupt), ("SIGTERM", terminate),
        ("SIGQUIT", quit_signal)]


def all_closed():
    for fd in (0, 1, 2):
        os.close(fd)


def stderr_closed():
    os.close(2)


# As some launchers start a program.
DESCRIPTORS = [("all closed", all_closed), ("stderr closed", stderr_closed),
               ("stdout on /dev/full", stdout_full)]


class DesktopFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screens = Screens(desktop.replay(REPLAY, FRAMES_SCRIPT,
                                             ["bet1.png", "bet10.png", "spin.png",
                                              "fifteen_bets.png"]))

    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)

    def start(self, **options):
        game = desktop.Game(BINARY, self.x, **options)
        self.addCleanup(game.kill)
        game.move(*POINTER_ASIDE)
        return game

    def assertNothingLeft(self, game):
        deadline = time.monotonic() + 5
        while self.x.run("xdotool", "search", "--pid", str(game.process.pid),
                         check=False).returncode == 0:
            self.assertLess(time.monotonic(), deadline, "the window outlived the program")
            time.sleep(0.05)
        left = [child for child in children_of_this_process() if child[0] != self.x.process.pid]
        self.assertEqual(left, [], "processes left behind (pid, state)")

    def test_every_screen_ends_at_once_on_the_close_button_sigint_and_sigterm(self):
        screens = [("title", self.screens.title), ("main", self.screens.main),
                   ("mid-spin", self.screens.bet_ten_pulled),
                   ("mid-count-up", self.screens.mid_count_up),
                   ("quit dialog", self.screens.quit_dialog), ("about box", self.screens.about_box),
                   ("farewell", self.screens.farewell)]
        figures = []
        for screen, reach in screens:
            for name, end in ENDS:
                # The frozen clock makes the pull win, so that a count-up follows.
                with self.subTest(screen=screen, end=name), \
                        self.start(extra_env=frozen_clock(WINNING_TIME)) as game:
                    reach(game)
                    elapsed, code = time_to_exit(game, end)
                    figures.append(f"{screen:>12} {name:>12}: {1000 * elapsed:6.1f} ms")
                    self.assertEqual(code, 0)
                    self.assertLess(elapsed, END_WITHIN_S)
                    self.assertNothingLeft(game)
        print("\nfrom the end sent to the program gone:\n" + "\n".join(figures))

    def test_a_fresh_x_server_starting_afresh_is_found_at_every_start(self):
        # Each start against a new Xvfb without -noreset, the game and the server sharing one
        # busy processor: the server restarts whenever its last client leaves, and a connection
        # made meanwhile is refused. The game's own look at the display must not be that client.
        cpu = max(os.sched_getaffinity(0))
        busy = subprocess.Popen(["taskset", "-c", str(cpu), "sh", "-c", "while :; do :; done"])
        self.addCleanup(busy.wait)
        self.addCleanup(busy.kill)
        failed = []
        starts = 30
        for start in range(starts):
            xserver = desktop.XServer(resets=True, cpu=cpu)
            try:
                env = dict(xserver.env, SDL_AUDIODRIVER="dummy")
                game = subprocess.Popen(["taskset", "-c", str(cpu), BINARY], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
                try:
                    code = game.wait(timeout=1.5)  # a game that got its window runs on
                    failed.append(f"start {start}: exit {code}, {game.stderr.read().strip()}")
                except subprocess.TimeoutExpired:
                    pass
                finally:
                    game.kill()
                    game.wait()
                    game.stderr.close()
            finally:
                xserver.close()
        print(f"\n{len(failed)} of {starts} starts against a fresh X server without a window")
        self.assertEqual(failed, [])

    def test_short_of_memory_the_game_says_so_or_plays_and_still_quits(self):
        def limited(mb):
            return lambda: resource.setrlimit(resource.RLIMIT_AS, (mb << 20, mb << 20))
        # Near the least the window needs (where it lies moves with the libraries linked), each
        # start either says in one line that memory ran out, whichever allocation failed, or plays
        # and still quits on SIGTERM: what a quit needs was had at the start.
        refused = []
        for mb in (28, 30, 32, 36, 40):
            with self.subTest(mb=mb):
                game = subprocess.Popen([BINARY], env=dict(self.x.env, SDL_AUDIODRIVER="dummy"),
                                        preexec_fn=limited(mb), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
                try:
                    code = game.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    game.terminate()
                    code = game.wait(timeout=30)
                    self.assertEqual(code, 0)
                    self.assertNotIn("terminate called", game.stderr.read())
                else:
                    self.assertEqual(code, 1)
                    self.assertRegex(game.stderr.read(),
                                     r"^(corvane: cannot start the watch for quit signals \(.+\); "
                                     r"they are taken without it\n)?"
                                     r"corvane: (cannot open the game window: )?memory ran out\n$")
                    refused.append(mb)
                finally:
                    game.stderr.close()
        self.assertNotEqual(refused, [], "no limit tried was too little for the window")
        # Enough to play, little to spare.
        for mb in (64, 256):
            with self.subTest(mb=mb), self.start(descriptors=limited(mb)) as game:
                self.screens.main(game)
                elapsed, code = time_to_exit(game, terminate)
                self.assertEqual(code, 0)
                self.assertNotIn("terminate called", game.output()[1])

    def test_without_an_audio_device_the_game_plays_on_silently(self):
        game = self.start(audio="nonexistent")
        self.screens.main(game)
        game.key("2")
        self.screens.wait_purse(game, "bet10.png")
        self.assertEqual(self.screens.quit_from_main(game), 0)
        out, err = game.output()
        self.assertEqual(out, "")
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn("sound", err)

    def test_without_standard_descriptors_the_game_starts_and_plays(self):
        for name, descriptors in DESCRIPTORS:
            with self.subTest(descriptors=name), self.start(descriptors=descriptors) as game:
                self.screens.main(game)
                self.assertEqual(self.screens.quit_from_main(game), 0)

    def test_focus_lost_while_a_button_is_held_ends_the_press_doing_nothing(self):
        game = self.start()
        self.screens.main(game)
        self.x.run("xdotool", "windowfocus", "--sync", game.window)
        bx, by = game.to_screen(*BUTTONS["Bet 1"])
        self.x.run("xdotool", "mousemove", str(bx), str(by), "mousedown", "1")
        self.addCleanup(self.x.run, "xdotool", "mouseup", "1")
        game.wait_for(lambda s: s[460, 100] == 0, what="Bet 1 drawn pressed")
        other_client = display.Display(self.x.display)
        self.addCleanup(other_client.close)
        root = other_client.screen().root
        other = root.create_window(0, 0, 40, 40, 0, other_client.screen().root_depth)
        other.map()
        other_client.sync()
        other.set_input_focus(X.RevertToParent, X.CurrentTime)
        other_client.sync()
        # The button is still down on the desktop; the game takes the lost focus as its release,
        # which carries out nothing: a bet of 10 then is the only bet (after a bet of 1 the purse
        # would never read as bet10.png's).
        self.x.run("xdotool", "mouseup", "1")
        self.x.run("xdotool", "windowfocus", "--sync", game.window)
        game.key("2")
        self.screens.wait_purse(game, "bet10.png")

    def test_a_key_held_through_a_pull_queues_fifteen_bets_and_no_more(self):
        capture = Capture(self.x, frozen_clock(WINNING_TIME))
        self.addCleanup(capture.close)
        game = capture.game
        self.screens.bet_ten_pulled(game)
        # XTest keys go to the focused window, and the X server repeats a key held down.
        self.x.run("xdotool", "windowfocus", "--sync", game.window)
        self.x.run("xdotool", "keydown", "1")
        self.screens.counting_up(game)
        # Well into the count-up of 50 coins (7.5 s), dozens of repeats later.
        time.sleep(1.5)
        self.x.run("xdotool", "keyup", "1")
        # "15 coin(s) inserted" shows once the fifteenth bet is made, and stays.
        self.screens.wait_message(game, "fifteen_bets.png")
        time.sleep(1)
        screen = game.screen()
        self.assertTrue(self.screens.message_as_in(screen, "fifteen_bets.png")
                        and self.screens.purse_as_in(screen, "fifteen_bets.png"),
                        "a bet beyond the fifteen queued")
        game.key("Escape", "y", "space")
        self.assertEqual(game.wait_exit(timeout=60), 0)
        heard = [tones for _, _, tones in measure(capture.samples())]
        count_up = max(range(len(heard)), key=lambda k: len(heard[k]))
        after = heard[count_up + 1:]
        chirp_hz = [hz for hz, _ in ACCEPTANCE_CHIRP[1]]
        chirps = [tones for tones in after if [round(t.hz, -2) for t in tones] == chirp_hz]
        print(f"\nsounds after the count-up: {len(after)}, acceptance chirps among them: "
              f"{len(chirps)}")
        self.assertEqual(len(after), 15, f"{after}")
        self.assertEqual(len(chirps), 15)


class FewColours(unittest.TestCase):
    def test_an_eight_bit_screen_is_refused_in_the_games_own_words(self):
        with desktop.XServer(depth=8) as x:
            done = subprocess.run([BINARY], env=dict(x.env, SDL_AUDIODRIVER="dummy"),
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, "corvane: cannot open the game window: the screen shows 8 "
                         "bits a pixel, too few for the game's colours (15 or more are needed)\n")


if __name__ == "__main__":
    unittest.main()
