"""Whole runs of the real program, from launch to exit code 0: once with keys only, once with clicks
only, through every screen a player meets."""

import os
import time
import unittest

import numpy as np

import desktop
from test_desktop_play import (BUTTONS, CLOSE_BOX, DIALOG_CANCEL, DIALOG_QUIT, MESSAGE,
                               POINTER_ASIDE, about_box_resting, credits_shown, farewell_shown,
                               main_screen_shown, quit_dialog_gone, quit_dialog_shown,
                               title_box_shown)

BINARY = os.environ["CORVANE_BINARY"]
# A pull of one coin: lever 300 ms, 25 frames of 100 ms ticks and 50..290 ms pauses, a count-up
# of at most 20 steps of 150 ms.
PULL_SECONDS = 0.3 + 2.5 + 4.25 + 20 * 0.15


def machine_redrawn(screen):
    # The about box's panel covers the machine body; DrawMachine paints it grey again.
    return screen[300, 205] == 7


class FullRun(unittest.TestCase):
    def setUp(self):
        self.x, self.game = desktop.start_game(self, BINARY)

    def wait_pull(self):
        started = self.game.screen()[MESSAGE]
        time.sleep(PULL_SECONDS + 0.5)
        self.game.wait_for(lambda s: not np.array_equal(s[MESSAGE], started), what="the win message")

    def test_keys_only(self):
        self.game.move(*POINTER_ASIDE)
        self.game.wait_for(title_box_shown, what="the title box")
        self.game.key("a")
        self.game.wait_for(credits_shown, what="the credits")
        self.game.key("x")
        self.game.wait_for(main_screen_shown, what="the main screen")
        self.game.key("1")
        self.game.key("space")
        self.wait_pull()
        self.game.key("semicolon")
        self.game.wait_for(about_box_resting, what="the about box")
        self.game.key("Return")
        self.game.wait_for(machine_redrawn, what="the machine after the about box")
        self.game.key("Escape")
        self.game.wait_for(quit_dialog_shown, what="the quit dialog")
        self.game.key("n")
        self.game.wait_for(quit_dialog_gone, what="the cancel's wipe")
        self.game.key("Escape")
        self.game.wait_for(quit_dialog_shown, what="the quit dialog again")
        self.game.key("y")
        self.game.wait_for(farewell_shown, what="the farewell screen")
        self.game.key("space")
        self.assertEqual(self.game.wait_exit(), 0)

    def test_clicks_only(self):
        self.game.wait_for(title_box_shown, what="the title box")
        self.game.click(300, 220)
        self.game.wait_for(credits_shown, what="the credits")
        self.game.click(300, 220)
        self.game.wait_for(main_screen_shown, what="the main screen")
        self.game.click(*BUTTONS["Bet 1"])
        self.game.click(*BUTTONS["Pull Slot"])
        self.wait_pull()
        self.game.click(*BUTTONS["Credit"])
        self.game.wait_for(about_box_resting, what="the about box")
        # The lines rest before the scroll's last 100 ms pause, and a click made during a pause is
        # lost, as the game has it: click once the wait has begun.
        time.sleep(0.3)
        self.game.click(300, 200)
        self.game.wait_for(machine_redrawn, what="the machine after the about box")
        self.game.click(*CLOSE_BOX)
        self.game.wait_for(quit_dialog_shown, what="the quit dialog")
        self.game.click(*DIALOG_CANCEL)
        self.game.wait_for(quit_dialog_gone, what="the cancel's wipe")
        self.game.click(*CLOSE_BOX)
        self.game.wait_for(quit_dialog_shown, what="the quit dialog again")
        self.game.click(*DIALOG_QUIT)
        self.game.wait_for(farewell_shown, what="the farewell screen")
        self.game.click(300, 220)
        self.assertEqual(self.game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
