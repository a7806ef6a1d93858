"""The window on real X desktops: under openbox on screens of several sizes, with and without a
panel, it opens at the largest whole scale at which the picture and its title bar fit the work
area, and inside it; a size the player chose survives full screen and back. Without any window
manager, full screen covers the screen and the picture fills what the window really has."""

import os
import subprocess
import tempfile
import unittest

from Xlib import X, Xatom, display, protocol

import desktop
from test_desktop_play import main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
PANEL_HEIGHT = 48


class Desktop:
    """An X connection of the test's own, to read what the window manager did and to put up a
    panel."""

    def __init__(self, xserver):
        self.d = display.Display(xserver.display)
        self.root = self.d.screen().root

    def close(self):
        self.d.close()

    def atom(self, name):
        return self.d.intern_atom(name)

    def cardinals(self, window, name):
        prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(prop.value) if prop is not None else None

    def answers(self):
        """Whether the window manager has answered a request for a window's frame, asked anew at
        each call: while it is still starting it may drop what comes in, windows shown included."""
        if not hasattr(self, "probe"):
            self.probe = self.root.create_window(0, 0, 1, 1, 0, self.d.screen().root_depth)
        if self.cardinals(self.probe, "_NET_FRAME_EXTENTS") is not None:
            return True
        request = protocol.event.ClientMessage(
            window=self.probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
            data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(request, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.d.flush()
        return False

    def work_area(self):
        found = self.cardinals(self.root, "_NET_WORKAREA")
        return tuple(found[:4]) if found else None

    def add_bottom_panel(self, width, height, thickness):
        """A dock window along the bottom edge that reserves its strip of the screen."""
        panel = self.root.create_window(0, height - thickness, width, thickness, 0,
                                        self.d.screen().root_depth)
        dock = self.atom("_NET_WM_WINDOW_TYPE_DOCK")
        panel.change_property(self.atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [dock])
        panel.change_property(self.atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32,
                              [0, 0, 0, thickness])
        panel.change_property(self.atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                              [0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1])
        panel.map()
        self.d.flush()

    def picture_and_frame(self, window_id):
        """The window's own rectangle on the screen (x, y, w, h) and its frame (left, right, top,
        bottom) as the window manager gives it."""
        window = self.d.create_resource_object("window", int(window_id))
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        frame = self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return (-origin.x, -origin.y, geometry.width, geometry.height), tuple(frame)


def start_openbox(test, xserver):
    home = tempfile.TemporaryDirectory()
    test.addCleanup(home.cleanup)
    env = dict(xserver.env, HOME=home.name, XDG_CONFIG_HOME=home.name, XDG_CACHE_HOME=home.name)
    openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def stop():
        openbox.terminate()
        openbox.wait(timeout=20)
    test.addCleanup(stop)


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
