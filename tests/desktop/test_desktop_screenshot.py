"""PrintScreen on the real program: the game's own 640 x 480 screen as a PNG of its palette, in the
player's pictures folder, named for the date and time; no file replaced, nothing else written, and
the game itself never sees the key."""

import os
import re
import shutil
import signal
import tempfile
import time
import unittest

import numpy as np
from PIL import Image

import desktop
from screens import title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
NAME = re.compile(r"corvane-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d(-\d+)?\.png")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


class Screenshot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.title = desktop.replay(REPLAY, "at 500 shot title.png\n", ["title.png"])["title.png"]

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="corvane-home-")
        self.addCleanup(shutil.rmtree, self.home)
        self.config = os.path.join(self.home, ".config")
        os.makedirs(self.config)
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)

    def start(self, folder):
        """The game with the test's home, in `folder` as its current folder, at its title box."""
        previous = os.getcwd()
        os.chdir(folder)
        try:
            game = desktop.Game(BINARY, self.x, extra_env={"HOME": self.home,
                                                           "XDG_CONFIG_HOME": self.config})
        finally:
            os.chdir(previous)
        self.addCleanup(game.kill)
        game.wait_for(title_box_shown, what="the title box")
        return game

    def folder(self, name):
        path = os.path.join(self.home, name)
        os.makedirs(path)
        return path

    def wait_for_pictures(self, folder, count, timeout=desktop.SCREEN_TIMEOUT_S):
        deadline = time.monotonic() + timeout
        while True:
            # A picture is written under a hidden name and shows under its own once whole.
            shown = [n for n in os.listdir(folder) if not n.startswith(".")]
            names = [n for n in shown if n.startswith("corvane-")]
            if len(names) >= count:
                return sorted(shown)
            if time.monotonic() > deadline:
                raise AssertionError(f"{count} pictures in {folder}: found {names}")
            time.sleep(0.05)

    def end(self, game):
        game.process.send_signal(signal.SIGTERM)
        self.assertEqual(game.wait_exit(), 0)
        out, err = game.output()
        self.assertEqual((out, err), ("", ""), "the run writes nothing on its consoles")

    def test_print_saves_the_game_screen_and_the_game_does_not_see_the_key(self):
        pictures = self.folder("Pictures")
        game = self.start(self.home)
        game.key("Print")
        names = self.wait_for_pictures(pictures, 1)
        self.assertEqual(len(names), 1, names)
        self.assertRegex(names[0], NAME)
        with Image.open(os.path.join(pictures, names[0])) as picture:
            self.assertEqual((picture.size, picture.mode), ((640, 480), "P"))
            shown = np.asarray(picture)
            rgb = np.asarray(picture.convert("RGB"))
        np.testing.assert_array_equal(shown, self.title)
        np.testing.assert_array_equal(desktop.to_indices(rgb), self.title)
        # Any key the game saw would end the title box and start its wipe at once.
        time.sleep(1.0)
        self.assertTrue(title_box_shown(game.screen()), "the title box is still waiting")
        self.end(game)
        self.assertEqual(files_under(self.home), [os.path.join(".config", "corvane", "window.conf"),
                                                  os.path.join("Pictures", names[0])],
                         "nothing but the window's settings is written")

    def test_pictures_of_the_same_second_never_replace_a_file(self):
        pictures = self.folder("Pictures")
        game = self.start(self.home)
        # Every name the next seconds can take is held by a file of the player's already.
        now = time.time()
        held = {time.strftime("corvane-%Y-%m-%d-%H-%M-%S.png", time.localtime(now + s))
                for s in range(-1, 6)}
        for name in held:
            with open(os.path.join(pictures, name), "w") as f:
                f.write("the player's own")
        game.key("Print", "Print", "Print")
        names = self.wait_for_pictures(pictures, len(held) + 3)
        new = [n for n in names if n not in held]
        self.assertEqual(len(new), 3, names)
        for name in new:
            self.assertRegex(name, NAME)
            self.assertRegex(name, r"-\d+\.png$")
        for name in held:
            with open(os.path.join(pictures, name)) as f:
                self.assertEqual(f.read(), "the player's own", name)
        self.end(game)

    def test_the_pictures_folder_of_user_dirs_and_else_the_current_folder(self):
        self.folder("Pictures")
        shots = self.folder("My Shots")
        with open(os.path.join(self.config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/My Shots"\n')
        game = self.start(self.home)
        game.key("Print")
        self.assertEqual(len(self.wait_for_pictures(shots, 1)), 1)
        self.end(game)
        self.assertEqual(os.listdir(os.path.join(self.home, "Pictures")), [])

        os.remove(os.path.join(self.config, "user-dirs.dirs"))
        os.rmdir(os.path.join(self.home, "Pictures"))
        current = self.folder("current")
        game = self.start(current)
        game.key("Print")
        self.assertEqual(len(self.wait_for_pictures(current, 1)), 1)
        self.end(game)


if __name__ == "__main__":
    unittest.main()
