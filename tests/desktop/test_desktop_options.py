"""The command line and the remembered window, in the real program: --scale asked too large is
said and capped, full screen and the window's scale and mute as the player left them come back
at the next start, the command line wins over them, a damaged settings file is said once and
replaced, only a scale the player chose is kept, and every way out keeps the window."""

import os
import signal
import tempfile
import unittest

import desktop
from screens import title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
HEADER = "# corvane window settings 1\n"


class RememberedWindow(unittest.TestCase):
    def setUp(self):
        # No window manager: the window opens where the game puts it, and full screen covers
        # the whole 1920 x 1080 screen.
        self.x = desktop.XServer(1920, 1080)
        self.addCleanup(self.x.close)
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.config = folder.name
        self.file = os.path.join(self.config, "corvane", "window.conf")

    def run_game(self, *args, then=None):
        """One run to its end by the close button: its window's size and its standard error."""
        with desktop.Game(BINARY, self.x, extra_env={"XDG_CONFIG_HOME": self.config},
                          args=args) as game:
            game.wait_for(title_box_shown, what="the title box")
            if then:
                then(game)
                game.wait_for(title_box_shown, what="the title box after the keys")
            size = game.geometry()[2:]
            desktop.close_window(self.x, game.window)
            self.assertEqual(game.wait_exit(), 0)
            return size, game.output()[1]

    def saved(self):
        with open(self.file) as f:
            return f.read()

    def test_a_scale_too_large_is_said_and_the_largest_that_fits_is_used(self):
        size, said = self.run_game("--scale", "5")
        self.assertEqual(size, (1280, 960))
        self.assertEqual(said, "corvane: a scale of 5 is too large for the screen; using 2\n")
        self.assertEqual(self.saved(), HEADER + "fullscreen no\nscale 2\nmute no\nspeak no\n")

    def test_full_screen_scale_and_mute_come_back_and_the_command_line_wins(self):
        size, said = self.run_game("--scale", "1", then=lambda game: game.key("F11", "ctrl+m"))
        self.assertEqual((size, said), ((1920, 1080), ""))
        self.assertEqual(self.saved(), HEADER + "fullscreen yes\nscale 1\nmute yes\nspeak no\n")
        size, _ = self.run_game()
        self.assertEqual(size, (1920, 1080))
        # Back to a window at the scale it had, the sound on again.
        size, _ = self.run_game("--window", then=lambda game: game.key("ctrl+m"))
        self.assertEqual(size, (640, 480))
        self.assertEqual(self.saved(), HEADER + "fullscreen no\nscale 1\nmute no\nspeak no\n")

    def test_a_damaged_file_is_said_once_and_replaced_by_the_defaults(self):
        os.makedirs(os.path.dirname(self.file))
        with open(self.file, "w") as f:
            f.write("[window]\nscale=3\n")
        size, said = self.run_game()
        self.assertEqual(size, (1280, 960))
        self.assertIn(f"corvane: {self.file} is damaged or not ours", said)
        self.assertEqual(self.saved(), HEADER + "fullscreen no\nscale 0\nmute no\nspeak no\n")
        self.assertEqual(self.run_game()[1], "")

    def test_only_a_scale_the_player_chose_is_kept(self):
        size, _ = self.run_game()
        self.assertEqual(size, (1280, 960))
        # The largest that fits, not a choice: the next screen may have room for more.
        self.assertEqual(self.saved(), HEADER + "fullscreen no\nscale 0\nmute no\nspeak no\n")

        def by_hand(game):
            game.x.run("xdotool", "windowsize", "--sync", game.window, "660", "500")
        self.run_game(then=by_hand)
        self.assertEqual(self.saved(), HEADER + "fullscreen no\nscale 1\nmute no\nspeak no\n")
        self.assertEqual(self.run_game()[0], (640, 480))

    def test_every_way_out_keeps_the_window(self):
        def signal_to(number):
            return lambda game: game.process.send_signal(number)

        def display_lost(game):
            game.x.process.kill()
        ends = [("SIGTERM", signal_to(signal.SIGTERM), 0), ("SIGHUP", signal_to(signal.SIGHUP), 0),
                ("SIGQUIT", signal_to(signal.SIGQUIT), 0), ("the display lost", display_lost, 1)]
        for name, end, code in ends:
            with self.subTest(end=name):
                if os.path.exists(self.file):
                    os.remove(self.file)  # each starts from the defaults
                _, game = desktop.start_game(self, BINARY,
                                             extra_env={"XDG_CONFIG_HOME": self.config})
                game.wait_for(title_box_shown, what="the title box")
                game.key("ctrl+m", "F11")
                desktop.wait_until(lambda: game.geometry()[2:] == (800, 600), "full screen")
                end(game)
                self.assertEqual(game.wait_exit(), code)
                self.assertEqual(self.saved(), HEADER + "fullscreen yes\nscale 0\nmute yes\nspeak no\n")


if __name__ == "__main__":
    unittest.main()
