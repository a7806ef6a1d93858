"""Recordings of the real program: --play shows a recording in the window at its own pace; a run
ended by the close button or a signal leaves a whole recording; bad flags, paths and files are
refused with exit code 2 before any window opens. (test_desktop_screens replays a whole recorded
run.)"""

import os
import re
import signal
import subprocess
import tempfile
import unittest

import numpy as np

import desktop
from desktop import replay_recording, rest, without_arrow
from recordings import DAMAGED, SHORT_RUN
from screens import POINTER_ASIDE, main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]


def close_button(game):
    desktop.close_window(game.x, game.window)


def quit_signal(game):
    game.process.send_signal(signal.SIGTERM)


def hangup(game):
    """The terminal the game was started from closed."""
    game.process.send_signal(signal.SIGHUP)


class EndedRecording(unittest.TestCase):
    def test_a_run_ended_from_outside_leaves_a_whole_recording(self):
        for how in (close_button, quit_signal, hangup):
            with self.subTest(how=how.__name__), tempfile.TemporaryDirectory() as folder:
                recording = os.path.join(folder, "run.txt")
                _, game = desktop.start_game(self, BINARY, args=["--record", recording])
                game.move(*POINTER_ASIDE)
                game.wait_for(title_box_shown, what="the title box")
                game.key("space")
                game.wait_for(main_screen_shown, what="the main screen")
                how(game)
                self.assertEqual(game.wait_exit(), 0)
                with open(recording) as f:
                    lines = f.read().splitlines()
                self.assertRegex(lines[-1], r"^at [0-9.]+ close$")
                self.assertTrue(any(re.match(r"^at [0-9.]+ key 32$", line) for line in lines))
                _, _, said = replay_recording(REPLAY, recording, folder)
                self.assertRegex(said, r"the game ended with exit code 0")


class PlayedRecording(unittest.TestCase):
    def test_play_shows_the_run_and_only_esc_or_the_close_button_ends_it(self):
        for end in ("Escape", "close button"):
            with self.subTest(end=end), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "run.txt")
                with open(path, "w") as f:
                    f.write(SHORT_RUN)
                frames, _, _ = replay_recording(REPLAY, path, folder)
                _, game = desktop.start_game(self, BINARY, args=["--play", path])
                last = frames[-1]
                rest(game, lambda s: np.array_equal(without_arrow(s), last),
                     "the recording's last screen")
                # The player's own keys are not the game's: a bet of 100 changes nothing.
                game.key("3")
                self.assertTrue(np.array_equal(rest(game, main_screen_shown, "the screen"), last))
                if end == "Escape":
                    game.key("Escape")
                else:
                    close_button(game)
                self.assertEqual(game.wait_exit(), 0)


class RefusedStart(unittest.TestCase):
    """Without a display: a program that got as far as its window would say it cannot open one."""

    def run_program(self, *args):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=60)
        self.assertNotIn("the game window", done.stderr)
        return done

    def test_bad_flags_and_an_unwritable_path(self):
        cases = [
            (["--bogus"], "usage: corvane [--fullscreen | --window] [--scale N] [--mute] [--speak] "
                          "[--record FILE | --play FILE]"),
            (["--record"], "usage: corvane"),
            (["--play", "a", "b"], "usage: corvane"),
            (["--record", "/nonexistent/folder/run.txt"],
             "corvane: cannot write the recording /nonexistent/folder/run.txt: "
             "No such file or directory"),
            (["--play", "/nonexistent/run.txt"], "corvane: cannot read /nonexistent/run.txt"),
        ]
        for args, said in cases:
            with self.subTest(args=args):
                done = self.run_program(BINARY, *args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(said, done.stderr)

    def test_damaged_recordings_are_refused_by_line_and_draw_nothing(self):
        for what, text, said in DAMAGED:
            with self.subTest(what=what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "run.txt")
                with open(path, "w", newline="") as f:
                    f.write(text)
                out = os.path.join(folder, "out")
                os.mkdir(out)
                for program in ([BINARY, "--play"], [REPLAY, path]):
                    done = self.run_program(*program, path if program[0] == BINARY else out)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(f"{path}: {said}", done.stderr)
                self.assertEqual(os.listdir(out), [])


if __name__ == "__main__":
    unittest.main()
