"""Every screen a player meets, on the real program, against the headless host replaying the run's
own recording: the real run is recorded under Xvfb (keys and clicks, two pulls, the about box, the
quit dialog twice, the farewell), and every screen it rests on must be one of the replay's resting
frames, pixel for pixel and in the same order, stars and reels included; every tone heard must be
the replay's, in frequency and length. The recording names its format and the game's version."""

import os
import tempfile
import unittest

import numpy as np

import desktop
from desktop import replay_recording, rest, without_arrow
from captured_sound import measure
from screens import (BUTTONS, CLOSE_BOX, DIALOG_CANCEL, POINTER_ASIDE, about_box_resting,
                     credits_shown, farewell_shown, machine_redrawn, main_screen_shown,
                     quit_dialog_gone, quit_dialog_shown, title_box_shown)

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]


class EveryScreen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.recording = os.path.join(cls.folder.name, "run.txt")
        audio = os.path.join(cls.folder.name, "speaker.raw")
        with desktop.XServer() as x:
            game = desktop.Game(BINARY, x, audio="disk", extra_env={"SDL_DISKAUDIOFILE": audio},
                                args=["--record", cls.recording])
            try:
                cls.rests = cls.play(game)
                cls.exit_code = game.wait_exit(timeout=60)
            finally:
                game.kill()
        cls.heard = [(t.hz, t.ms) for _, _, tones in measure(np.fromfile(audio, dtype="=i2")
                                                             .astype(np.float64)) for t in tones]
        cls.frames, cls.tones, _ = replay_recording(REPLAY, cls.recording, cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @staticmethod
    def play(game):
        rests = []

        def step(action, predicate, what):
            action()
            rests.append((what, rest(game, predicate, what)))

        def changed(screen):
            return main_screen_shown(screen) and not np.array_equal(without_arrow(screen),
                                                                    rests[-1][1])

        step(lambda: game.move(*POINTER_ASIDE), title_box_shown, "the title box")
        step(lambda: game.key("a"), credits_shown, "the credits")
        step(lambda: game.click(300, 220), main_screen_shown, "the main screen")
        step(lambda: game.click(*BUTTONS["Bet 1"]), changed, "a bet of one")
        step(lambda: game.key("space"), changed, "the first pull")
        step(lambda: game.key("2"), changed, "a bet of ten")
        step(lambda: game.click(*BUTTONS["Pull Slot"]), changed, "the second pull")
        step(lambda: game.key("semicolon"), about_box_resting, "the about box")
        step(lambda: game.key("Return"), machine_redrawn, "the machine after the about box")
        step(lambda: game.click(*CLOSE_BOX), quit_dialog_shown, "the quit dialog")
        step(lambda: game.click(*DIALOG_CANCEL), quit_dialog_gone, "the cancel's wipe")
        step(lambda: game.key("Escape"), quit_dialog_shown, "the quit dialog again")
        step(lambda: game.key("y"), farewell_shown, "the farewell screen")
        game.key("space")
        return rests

    def test_the_run_ends_well_and_its_recording_names_format_and_version(self):
        self.assertEqual(self.exit_code, 0)
        with open(self.recording) as f:
            first = f.readline()
        self.assertRegex(first, r"^recording 1 corvane \d+\.\d+\.\d+\n$")

    def test_every_resting_screen_is_the_replayed_one_in_order(self):
        print(f"\n{len(self.rests)} resting screens, {len(self.frames)} replayed resting frames")
        place = 0
        for what, screen in self.rests:
            with self.subTest(screen=what):
                later = [i for i in range(place, len(self.frames))
                         if np.array_equal(self.frames[i], screen)]
                self.assertTrue(later, f"{what}: no replayed frame from {place} on is this screen")
                place = later[0]

    def test_every_tone_is_the_replayed_one(self):
        print(f"\n{len(self.heard)} tones heard, {len(self.tones)} replayed")
        self.assertEqual(len(self.heard), len(self.tones))
        for number, ((hz, ms), (want_hz, want_ms)) in enumerate(zip(self.heard, self.tones), 1):
            with self.subTest(tone=number):
                self.assertAlmostEqual(hz, want_hz, delta=0.01 * want_hz)
                self.assertAlmostEqual(ms, want_ms, delta=1.0)


if __name__ == "__main__":
    unittest.main()
