"""The real program's sound through a desktop's sound server (PipeWire, through SDL's own driver and
through its PulseAudio server), recorded from a null sink's monitor and measured from the samples;
and the server stopped in the middle of a pull."""

import os
import time
import unittest

import numpy as np

import desktop
import sound_server
from test_desktop_play import MESSAGE, POINTER_ASIDE, main_screen_shown, title_box_shown
from test_desktop_sound import MS, PULL_PAUSES_MS, PULL_TICK, measure

BINARY = os.environ["CORVANE_BINARY"]
DRIVERS = [("pipewire", False), ("pulseaudio", True)]  # (SDL's driver, PipeWire's pulse server)


def start(test, server, xserver):
    game = desktop.Game(BINARY, xserver, audio=test.driver,
                        extra_env={"XDG_RUNTIME_DIR": server.runtime})
    test.addCleanup(game.kill)
    game.move(*POINTER_ASIDE)
    game.wait_for(title_box_shown, what="the title box")
    game.key("space")
    game.wait_for(main_screen_shown, what="the main screen")
    return game


def pull(game, after_keys=lambda: None):
    """A bet of one coin and a pull, until the game is done with it: the message changed after
    the pull's key, when the game had hidden its arrow, and the arrow shows again."""
    def new_message(before, what):
        game.wait_for(lambda s: not np.array_equal(s[MESSAGE], before), what=what)
    bet = game.screen()[MESSAGE]
    game.key("1")
    new_message(bet, "the bet")
    pulled = game.screen()[MESSAGE]
    game.key("space")
    after_keys()
    new_message(pulled, "the pull")
    game.wait_for(desktop.pointer_shown, timeout=60, what="the end of the pull")


class ThroughTheServer(unittest.TestCase):
    def run_with_each_driver(self, body):
        for driver, pulse in DRIVERS:
            with self.subTest(driver=driver):
                self.driver = driver
                server = sound_server.PipeWire(pulse=pulse)
                self.addCleanup(server.close)
                xserver = desktop.XServer()
                self.addCleanup(xserver.close)
                body(server, xserver)

    def test_a_pull_sounds_as_its_ticks_and_pauses(self):
        def body(server, xserver):
            server.record()
            game = start(self, server, xserver)
            pull(game)
            game.key("Escape", "y", "space")
            self.assertEqual(game.wait_exit(timeout=30), 0)
            ticks = [tones[0] for _, _, tones in measure(server.samples())
                     if len(tones) == 1 and tones[0].hz < 1000]
            print(f"\n{self.driver}: ticks {ticks}")
            self.assertEqual(len(ticks), 25, f"ticks heard: {ticks}")
            (_, [(hz, ms)]) = PULL_TICK
            for number, tick in enumerate(ticks, 1):
                self.assertAlmostEqual(tick.hz, hz, delta=0.01 * hz, msg=f"tick {number}")
                self.assertAlmostEqual(tick.ms, ms, delta=1.0, msg=f"tick {number}")
            pauses = [(after.onset - before.offset) / MS for before, after in zip(ticks, ticks[1:])]
            print(f"{self.driver}: pauses (ms) {' '.join(f'{p:.3f}' for p in pauses)}")
            for number, (pause, wanted) in enumerate(zip(pauses, PULL_PAUSES_MS), 1):
                self.assertAlmostEqual(pause, wanted, delta=1.0, msg=f"pause {number}")
        self.run_with_each_driver(body)

    def test_the_server_stopped_mid_spin_leaves_the_game_silent_and_running(self):
        def body(server, xserver):
            game = start(self, server, xserver)
            # Stopped a few ticks into the pull.
            pull(game, after_keys=lambda: (time.sleep(1.0), server.stop_server()))
            desktop.close_window(xserver, game.window)
            code = game.wait_exit(timeout=30)
            _, errors = game.output()
            self.assertEqual(code, 0, errors)
            self.assertEqual(len(errors.splitlines()), 1, errors)
            self.assertIn("sound lost", errors)
        self.run_with_each_driver(body)


if __name__ == "__main__":
    unittest.main()
