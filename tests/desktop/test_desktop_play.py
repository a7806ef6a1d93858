"""The real program in a real X server, played as a new user would: the screens it shows against the
headless host's frames at the same point, keys and clicks, and the ways a run can end."""

import os
import signal
import subprocess
import time
import unittest

import numpy as np

import desktop
from screens import (BUTTONS, CLOSE_BOX, DIALOG_CANCEL, MAIN_SCRIPT, POINTER_ASIDE, PURSE, REELS,
                     assert_screen_matches, farewell_shown, main_screen_shown, quit_dialog_gone,
                     quit_dialog_shown, title_box_shown)

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]


class DesktopPlay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.frames = desktop.replay(REPLAY, MAIN_SCRIPT, ["main.png", "bet10.png"] +
                                    [f"bet1x{n}.png" for n in range(1, 11)])

    def setUp(self):
        self.x, self.game = desktop.start_game(self, BINARY)
        self.game.move(*POINTER_ASIDE)

    def reach_main_screen(self):
        self.game.wait_for(title_box_shown, what="the title box")
        self.game.key("space")
        return self.game.wait_for(main_screen_shown, what="the main screen")

    def assert_screen_comes_to(self, frame):
        """Waits for the screen to show all of the headless frame outside its starfield, then
        checks it whole; a screen that never does is checked as it stands, its pixels named."""
        expected = self.frames[frame]

        def drawn(screen):
            return len(desktop.differences_outside_stars(screen, expected, POINTER_ASIDE)[0]) == 0
        try:
            screen = self.game.wait_for(drawn, what=f"the screen of {frame}")
        except AssertionError:
            screen = self.game.screen()
        assert_screen_matches(self, screen, expected)

    def test_main_screen_then_a_bet_by_key(self):
        self.reach_main_screen()
        self.assert_screen_comes_to("main.png")
        self.game.key("2")
        self.assert_screen_comes_to("bet10.png")

    def test_clicks_bet_open_the_dialog_cancel_it_and_keys_quit(self):
        self.reach_main_screen()
        self.game.click(*BUTTONS["Bet 10"])
        expected = self.frames["bet10.png"]
        self.game.wait_for(lambda s: desktop.same_text(s, expected, PURSE), what="4990 in hand")
        self.game.click(*CLOSE_BOX)
        self.game.wait_for(quit_dialog_shown, what="the quit dialog")
        self.game.click(*DIALOG_CANCEL)
        self.game.wait_for(quit_dialog_gone, what="the wipe")
        self.game.key("Escape")
        self.game.wait_for(quit_dialog_shown, what="the quit dialog")
        self.game.key("y")
        self.game.wait_for(farewell_shown, what="the farewell screen")
        self.game.key("space")
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertEqual(self.game.output()[0], "", "a normal run writes nothing")

    def test_fast_clicks_are_never_lost(self):
        self.reach_main_screen()
        for count in range(1, 11):
            self.game.click(*BUTTONS["Bet 1"])
            expected = self.frames[f"bet1x{count}.png"]
            self.game.wait_for(lambda s: desktop.same_text(s, expected, PURSE),
                               what=f"{5000 - count} in hand")

    def test_a_press_that_leaves_the_window_ends_when_released_outside(self):
        self.reach_main_screen()
        bx, by = self.game.to_screen(*BUTTONS["Bet 1"])
        self.x.run("xdotool", "mousemove", str(bx), str(by), "mousedown", "1")
        self.game.wait_for(lambda s: s[460, 100] == 0, what="Bet 1 drawn pressed")
        self.x.run("xdotool", "mousemove", "790", "590", "mouseup", "1")
        self.game.key("2")
        expected = self.frames["bet10.png"]
        self.game.wait_for(lambda s: desktop.same_text(s, expected, PURSE),
                           what="the key's bet after the press ended")

    def test_shifted_keys_and_a_left_click_with_the_middle_button_held_are_no_commands(self):
        self.reach_main_screen()
        # As on a PC: Alt+1 is 0 and 120, not "1"; Shift, Ctrl or Alt with F1 is no F1.
        self.game.key("alt+1", "shift+F1", "ctrl+F1", "alt+F1", "alt+0", "shift+F12")
        bx, by = self.game.to_screen(*BUTTONS["Bet 1"])
        self.x.run("xdotool", "mousemove", str(bx), str(by), "mousedown", "2", "click", "1",
                   "mouseup", "2")
        self.game.key("2")
        # Had any of them acted, the purse would pass 4999, or the credits would take the "2".
        expected = self.frames["bet10.png"]
        self.game.wait_for(lambda s: desktop.same_text(s, expected, PURSE), what="4990 in hand")

    def test_the_pointer_shows_exactly_while_the_driver_says_visible(self):
        self.reach_main_screen()
        spot = (210, 140)  # plain grey machine body, under the arrow's 11 x 17 pixels
        body = (slice(140, 157), slice(210, 221))

        def arrow_seen(screen):
            return bool((screen[body] == 15).any() and (screen[body] == 0).any())
        self.game.move(*spot)
        reels = self.game.wait_for(arrow_seen, what="the arrow in the command loop")[REELS]
        self.game.key("1")
        self.game.key("space")
        spinning = self.game.wait_for(lambda s: not np.array_equal(s[REELS], reels),
                                      what="the reels running")
        self.assertTrue((spinning[body] == 7).all(), "the arrow shows during a spin")
        self.game.wait_for(arrow_seen, timeout=15, what="the arrow after the spin")
        self.game.key("Escape")
        self.game.wait_for(quit_dialog_shown, what="the quit dialog")
        self.assertTrue(arrow_seen(self.game.screen()), "no arrow in the quit dialog")

    def test_signals_and_the_close_button_end_the_run_with_code_zero(self):
        self.reach_main_screen()
        started = time.monotonic()
        self.game.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertLess(time.monotonic() - started, 1.0)
        for end in ("interrupt", "close"):
            with self.subTest(end=end), desktop.Game(BINARY, self.x) as game:
                game.wait_for(title_box_shown, what="the title box")
                if end == "interrupt":
                    game.process.send_signal(signal.SIGINT)
                else:
                    desktop.close_window(self.x, game.window)
                self.assertEqual(game.wait_exit(), 0)


class NoDisplay(unittest.TestCase):
    def test_without_a_display_the_game_says_why_and_ends_with_code_one(self):
        # No runtime folder either: the display libraries would say so on their own.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                                "SDL_VIDEODRIVER",
                                                                "XDG_RUNTIME_DIR")}
        run = subprocess.run([BINARY], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=20)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn("display", lines[0])


if __name__ == "__main__":
    unittest.main()
