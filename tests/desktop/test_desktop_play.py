"""The real program in a real X server, played as a new user would: the screens it shows against the
headless host's frames at the same point, keys and clicks, and the ways a run can end."""

import os
import signal
import subprocess
import time
import unittest

import numpy as np

import desktop

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
POINTER_ASIDE = (636, 476)  # the arrow then covers only the last few pixels of the screen

MAIN_SCRIPT = """
at 1000 key 32
at 4000 shot main.png
at 4000 key '2'
at 6000 shot bet10.png
"""


def title_box_shown(screen):
    return screen[160, 300] == 7 and screen[149, 179] == 15


def main_screen_shown(screen):
    return screen[300, 300] == 7 and screen[135, 300] == 7 and screen[465, 30] == 7


class DesktopPlay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.frames = desktop.replay(REPLAY, MAIN_SCRIPT, ["main.png", "bet10.png"])

    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.game = desktop.Game(BINARY, self.x)
        self.addCleanup(self.game.kill)
        self.game.move(*POINTER_ASIDE)

    def assertScreenMatches(self, screen, expected):
        fixed, stars, wrong = desktop.differences_outside_stars(screen, expected, POINTER_ASIDE)
        self.assertEqual(len(fixed), 0, f"pixels differ outside the starfield: {fixed[:10]}")
        self.assertEqual(len(wrong), 0, f"starfield pixels that are no star: {wrong[:10]}")
        self.assertLessEqual(stars, 2000)

    def reach_main_screen(self):
        self.game.wait_for(title_box_shown, what="the title box")
        self.game.key("space")
        return self.game.wait_for(main_screen_shown, what="the main screen")

    def test_main_screen_then_a_bet_by_key(self):
        self.reach_main_screen()
        time.sleep(0.3)
        self.assertScreenMatches(self.game.screen(), self.frames["main.png"])
        self.game.key("2")
        expected = self.frames["bet10.png"]
        purse = (slice(350, 358), slice(220, 420))
        self.game.wait_for(lambda s: np.array_equal(s[purse], expected[purse]), what="4990 in hand")
        time.sleep(0.3)
        self.assertScreenMatches(self.game.screen(), expected)

    def test_signals_and_the_close_button_end_the_run_with_code_zero(self):
        self.reach_main_screen()
        started = time.monotonic()
        self.game.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertLess(time.monotonic() - started, 1.0)
        for end in ("interrupt", "close"):
            with self.subTest(end=end):
                game = desktop.Game(BINARY, self.x)
                self.addCleanup(game.kill)
                game.wait_for(title_box_shown, what="the title box")
                if end == "interrupt":
                    game.process.send_signal(signal.SIGINT)
                else:
                    desktop.close_window(self.x, game.window)
                self.assertEqual(game.wait_exit(), 0)


class NoDisplay(unittest.TestCase):
    def test_without_a_display_the_game_says_why_and_ends_with_code_one(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                                "SDL_VIDEODRIVER")}
        run = subprocess.run([BINARY], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=20)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn("display", lines[0])


if __name__ == "__main__":
    unittest.main()
