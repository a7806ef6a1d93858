"""A window stretched far past the screen (by a tool, or a window manager gone wrong) is taken
back to what the screen can show, and the game plays on in it: in a sanitizer build, with no
fault found on the way (SDL's renderer once wrapped the size of such a window's surface)."""

import os
import signal
import unittest

import desktop
from screens import POINTER_ASIDE, main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
# libdbus keeps a buffer to the end of the process, found in any run that exits.
LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "leak-suppressions.txt")
SANITIZERS = {"LSAN_OPTIONS": f"suppressions={LEAKS}:print_suppressions=0"}
SCREEN = (800, 600)  # the test X server's


class StretchedWindow(unittest.TestCase):
    def test_a_window_stretched_past_the_screen_comes_back_and_plays_on(self):
        for width, height in ((30000, 30000), (30000, 480), (640, 40000)):
            with self.subTest(size=f"{width} x {height}"):
                xserver, game = desktop.start_game(self, BINARY, extra_env=SANITIZERS)
                game.move(*POINTER_ASIDE)
                game.wait_for(title_box_shown, what="the title box")
                xserver.run("xdotool", "windowsize", game.window, str(width), str(height))

                def within_screen():
                    _, _, w, h = game.geometry()
                    return w <= SCREEN[0] and h <= SCREEN[1] and (w, h) != (640, 480)
                desktop.wait_until(within_screen, lambda: f"the window back within the screen "
                                   f"(it is {game.geometry()[2:]})", timeout=30)
                game.wait_for(title_box_shown, what="the title box, drawn again")
                game.key("space")
                game.wait_for(main_screen_shown, what="the main screen")
                game.process.send_signal(signal.SIGTERM)
                self.assertEqual(game.wait_exit(), 0, game.output())
                self.assertEqual(game.output(), ("", ""))


if __name__ == "__main__":
    unittest.main()
