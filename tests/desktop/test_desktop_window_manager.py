"""The window on real X desktops: under openbox on screens of several sizes, with and without a
panel, it opens at the largest whole scale at which the picture and its title bar fit the work
area, and inside it; a size the player chose survives full screen and back. Without any window
manager, full screen covers the screen and the picture fills what the window really has."""

import os
import unittest

import desktop
from screens import main_screen_shown, title_box_shown
from window_manager import Desktop, start_openbox

BINARY = os.environ["CORVANE_BINARY"]
PANEL_HEIGHT = 48


def start_desktop(test, width, height, window_manager=True, panel=False):
    xserver = desktop.XServer(width, height)
    test.addCleanup(xserver.close)
    screen = Desktop(xserver)
    test.addCleanup(screen.close)
    # The panel is up before openbox, which takes in every window already shown as it starts.
    if panel:
        screen.add_bottom_panel(width, height, PANEL_HEIGHT)
    if window_manager:
        start_openbox(test, xserver)
        desktop.wait_until(screen.answers, "openbox to answer")
        work_height = height - PANEL_HEIGHT if panel else height
        desktop.wait_until(lambda: (screen.work_area() or [0] * 4)[3] == work_height,
                   lambda: f"openbox's work area (now {screen.work_area()})")
    return xserver, screen


def start_game(test, xserver):
    game = desktop.Game(BINARY, xserver)
    test.addCleanup(game.kill)
    return game


# Screen, panel, and the scale at which 640 x 480 and openbox's title bar fit what is left.
DESKTOPS = [
    ((1280, 960), False, 1),
    ((1280, 1024), False, 2),
    ((1920, 1080), False, 2),
    ((1920, 1080), True, 2),
    ((2560, 1440), False, 2),
    ((2700, 1500), False, 3),
]


class WindowManager(unittest.TestCase):
    def test_the_window_opens_at_the_largest_scale_that_fits_the_work_area(self):
        for (width, height), panel, scale in DESKTOPS:
            with self.subTest(screen=f"{width}x{height}", panel=panel):
                xserver, screen = start_desktop(self, width, height, panel=panel)
                game = start_game(self, xserver)
                game.wait_for(title_box_shown, timeout=30, what="the title box")
                game.key("space")
                # The whole picture on the screen, the button bar at its bottom included.
                game.wait_for(main_screen_shown, timeout=30, what="the main screen")
                (x, y, w, h), (left, right, top, bottom) = screen.picture_and_frame(game.window)
                self.assertEqual((w, h), (640 * scale, 480 * scale))
                self.assertGreater(top, 0, "openbox gave the window no title bar")
                ax, ay, aw, ah = screen.work_area()
                self.assertGreaterEqual(y - top, ay, "the title bar is off the work area")
                self.assertLessEqual(y + h, ay + ah, "the picture reaches past the work area")
                self.assertGreaterEqual(x, ax)
                self.assertLessEqual(x + w, ax + aw)
                self.doCleanups()

    def test_a_size_the_player_chose_survives_full_screen_and_back(self):
        xserver, screen = start_desktop(self, 1920, 1080)
        game = start_game(self, xserver)
        game.wait_for(title_box_shown, timeout=30, what="the title box")
        xserver.run("xdotool", "windowsize", game.window, "1000", "700")
        desktop.wait_until(lambda: screen.picture_and_frame(game.window)[0][2:] == (1000, 700),
                   "the size the player chose")
        for key, size in [("F11", (1920, 1080)), ("F11", (1000, 700)), ("alt+Return", (1920, 1080)),
                          ("alt+Return", (1000, 700))]:
            with self.subTest(key=key, size=size):
                game.key(key)
                desktop.wait_until(lambda: screen.picture_and_frame(game.window)[0][2:] == size,
                           f"the window at {size}")
                game.wait_for(title_box_shown, timeout=30, what="the title box filling it")


class NoWindowManager(unittest.TestCase):
    def test_full_screen_covers_the_screen_and_the_picture_fills_the_window(self):
        xserver, screen = start_desktop(self, 800, 600, window_manager=False)
        game = start_game(self, xserver)
        game.wait_for(title_box_shown, timeout=30, what="the title box")
        windowed = screen.picture_and_frame(game.window)[0]
        self.assertEqual(windowed[2:], (640, 480))
        for key, place in [("F11", (0, 0, 800, 600)), ("F11", windowed),
                           ("alt+Return", (0, 0, 800, 600)), ("alt+Return", windowed)]:
            with self.subTest(key=key, place=place):
                game.key(key)
                desktop.wait_until(lambda: screen.picture_and_frame(game.window)[0] == place,
                           f"the window at {place}")
                # Read at the window's real place and size: the picture fills it, centred.
                game.wait_for(title_box_shown, timeout=30, what="the title box filling it")


if __name__ == "__main__":
    unittest.main()
