"""The real program on a Wayland desktop (weston), as a player there meets it: whole runs by keys and
by clicks on Wayland itself and through weston's X server, the frame's close button, and the
picture at whole scales of the output, drawn in the output's own pixels, and a compositor that offers
no keyboard and no pointer."""

import os
import subprocess
import unittest

import numpy as np

import desktop
import wayland
from full_run import WholeRuns
from screens import (MAIN_SCRIPT, POINTER_ASIDE, assert_screen_matches, main_screen_shown,
                     title_box_shown)

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
# The close button of the frame that libdecor's cairo plugin draws: its centre, from the window's
# top right corner (the title bar lies above the window).
CLOSE_BUTTON = (-17, -12)


class WaylandFullRun(WholeRuns, unittest.TestCase):
    def setUp(self):
        self.x, self.game = wayland.start_game(self, BINARY)


class XWaylandFullRun(WholeRuns, unittest.TestCase):
    def setUp(self):
        self.x, self.game = wayland.start_game(self, BINARY, xwayland=True)


class WaylandWindow(unittest.TestCase):
    def test_the_frames_close_button_ends_the_run_with_code_zero(self):
        for screen, keys, shown in [("title box", [], title_box_shown),
                                    ("main screen", ["space"], main_screen_shown)]:
            with self.subTest(screen=screen):
                weston, game = wayland.start_game(self, BINARY)
                game.wait_for(title_box_shown, what="the title box")
                for key in keys:
                    game.key(key)
                game.wait_for(shown, what=f"the {screen}")
                x, y, width, _ = game.geometry()
                weston.run("xdotool", "mousemove", str(x + width + CLOSE_BUTTON[0]),
                           str(y + CLOSE_BUTTON[1]), "click", "1")
                self.assertEqual(game.wait_exit(timeout=30), 0)
                self.assertEqual(game.output(), ("", ""))

    def test_the_picture_is_drawn_whole_in_the_outputs_pixels(self):
        expected = desktop.replay(REPLAY, MAIN_SCRIPT, ["main.png"])["main.png"]
        for scale in (1, 2):
            with self.subTest(scale=scale):
                _, game = wayland.start_game(self, BINARY, scale=scale)
                game.move(*POINTER_ASIDE)
                game.wait_for(title_box_shown, what="the title box")
                game.key("space")
                desktop.rest(game, main_screen_shown, "the main screen")
                pixels = game.raw_screen()
                self.assertEqual(pixels.shape, (desktop.HEIGHT * scale, desktop.WIDTH * scale, 3))
                # Every game pixel a block of scale x scale output pixels of one of its colours:
                # nothing blended, nothing blurred up from a smaller picture.
                blocks = pixels.reshape(desktop.HEIGHT, scale, desktop.WIDTH, scale, 3)
                uneven = (blocks != blocks[:, :1, :, :1]).any(axis=(1, 3, 4))
                self.assertEqual(int(uneven.sum()), 0, f"blended at {np.argwhere(uneven)[:10]}")
                screen = desktop.to_indices(np.ascontiguousarray(blocks[:, 0, :, 0]))
                self.assertFalse((screen < 0).any(), "colours the game does not have")
                assert_screen_matches(self, screen, expected)


class SeatlessCompositor(unittest.TestCase):
    def test_a_compositor_without_a_seat_is_refused_in_one_line(self):
        weston = wayland.HeadlessWeston()
        self.addCleanup(weston.close)
        # Asked for, and reached for want of an X display: none named, or one nobody answers on.
        for drivers, x_display in [("wayland", None), (None, None), (None, ":987"),
                                   ("x11,wayland", ":987")]:
            with self.subTest(SDL_VIDEODRIVER=drivers, DISPLAY=x_display):
                env = dict(weston.env, SDL_AUDIODRIVER="dummy")
                if drivers:
                    env["SDL_VIDEODRIVER"] = drivers
                if x_display:
                    env["DISPLAY"] = x_display
                run = subprocess.run([BINARY], env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (1, "", "corvane: cannot open the game window: the Wayland "
                                  f"compositor at {wayland.SOCKET} offers no seat (no keyboard, "
                                  "no pointer)\n"))


if __name__ == "__main__":
    unittest.main()
