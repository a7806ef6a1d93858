"""Every screen a player meets, on the real program, against the headless host's frame at the same
point, the pointer aside. The headless frames are drawn with every random pixel forced onto one
spot, so what the real screen shows beyond them must follow the random parts' rules: stars and dots
only where they may fall, in colours 1 to 15, no more of them than are drawn. The reels after the
pull are read off the real screen and the headless run is given the same ones."""

import os
import time
import unittest

import numpy as np

import desktop
from test_desktop_play import NO_STARS, POINTER_ASIDE

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]

STARS, ABOUT_STARS, DOTS = 2000, 600, 200
REEL_X, REEL_Y = (265, 285, 305, 325), 207
HEART = 3
PULL_SECONDS = 0.3 + 2.5 + 4.25


def script(reels):
    """The whole run; `reels` (suit codes) is where the pull stops."""
    frames = " ".join(str(r - HEART) for r in reels)
    pull = " ".join([frames] * 25)
    about = " ".join(["0"] * (3 * ABOUT_STARS))
    dots = " ".join(["0"] * (3 * DOTS))
    return NO_STARS.rstrip("\n") + f" {pull} {about} {dots}\n" + """
at 500 shot title.png
at 1000 key 'a'
at 5000 shot credits.png
at 5500 key 'x'
at 8000 shot main.png
at 8500 key '1'
at 9500 shot bet.png
at 10000 key 32
at 30000 shot pull.png
at 30500 key ';'
at 35000 shot about.png
at 35500 key 13
at 37000 shot after-about.png
at 37500 key 27
at 38500 shot dialog.png
at 39000 key 'n'
at 40500 shot cancel.png
at 41000 key 27
at 41500 key 'y'
at 43000 shot farewell.png
at 44000 key 32
"""


SHOTS = ["title.png", "credits.png", "main.png", "bet.png", "pull.png", "about.png",
         "after-about.png", "dialog.png", "cancel.png", "farewell.png"]


def random_pixels_allowed(real, expected, most):
    """None when `real` is `expected` but for at most `most` random pixels inside the starfield's
    area; otherwise what is wrong."""
    fixed, stars, wrong = desktop.differences_outside_stars(real, expected, POINTER_ASIDE)
    if len(fixed):
        return f"{len(fixed)} pixels differ where nothing random falls, first {fixed[:5].tolist()}"
    if len(wrong):
        return f"{len(wrong)} pixels of the random area are wrong, first {wrong[:5].tolist()}"
    if stars > most:
        return f"{stars} random pixels, more than {most}"
    return None


class EveryScreen(unittest.TestCase):
    def setUp(self):
        self.x, self.game = desktop.start_game(self, BINARY)
        self.game.move(*POINTER_ASIDE)
        # Each suit's glyph, to read the reels off the real screen.
        suits = desktop.replay(REPLAY, script([3, 4, 5, 6]), ["pull.png"])["pull.png"]
        self.glyphs = {suit: suits[REEL_Y:REEL_Y + 8, x:x + 8] for suit, x in zip((3, 4, 5, 6), REEL_X)}
        self.frames = desktop.replay(REPLAY, script([6, 6, 6, 6]), SHOTS)

    def reach(self, name, most=STARS, timeout=15.0):
        expected = self.frames[name]
        problem = [None]

        def matches(screen):
            problem[0] = random_pixels_allowed(screen, expected, most)
            return problem[0] is None
        try:
            self.game.wait_for(matches, timeout=timeout, what=name)
        except AssertionError:
            self.fail(f"{name}: {problem[0]}")

    def read_reels(self):
        screen = self.game.screen()
        reels = []
        for x in REEL_X:
            cell = screen[REEL_Y:REEL_Y + 8, x:x + 8]
            found = [suit for suit, glyph in self.glyphs.items() if np.array_equal(cell, glyph)]
            self.assertEqual(len(found), 1, f"reel at x {x} shows no suit")
            reels.append(found[0])
        return reels

    def test_each_screen_matches_the_headless_frame(self):
        self.reach("title.png", most=0)
        self.game.key("a")
        self.reach("credits.png", most=0)
        self.game.key("x")
        self.reach("main.png")
        self.game.key("1")
        self.reach("bet.png")
        self.game.key("space")
        time.sleep(PULL_SECONDS + 0.3)
        reels = self.read_reels()
        self.frames = desktop.replay(REPLAY, script(reels), SHOTS)
        self.reach("pull.png", timeout=10)  # the count-up of a one-coin win takes at most 3 s
        self.game.key("semicolon")
        self.reach("about.png", most=STARS + ABOUT_STARS)
        self.game.key("Return")
        self.reach("after-about.png", most=STARS + ABOUT_STARS)
        self.game.key("Escape")
        self.reach("dialog.png", most=STARS + ABOUT_STARS)
        self.game.key("n")
        self.reach("cancel.png", most=STARS + ABOUT_STARS + DOTS)
        self.game.key("Escape")
        self.game.key("y")
        self.reach("farewell.png", most=0)
        self.game.key("space")
        self.assertEqual(self.game.wait_exit(), 0, self.game.output()[1])


if __name__ == "__main__":
    unittest.main()
