"""Ctrl+M, the desktop's mute key: muted, a run whose bets chirp sounds nothing at all; pressed
again, it sounds as before. The game never sees the key: the run's keys do what they always do."""

import unittest

from captured_sound import captured_run, sounds

KEYS = ["1", "2", "Escape", "y", "space"]  # two bets' chirps, then quit


class Mute(unittest.TestCase):
    def test_muted_a_run_is_silent_and_unmuted_it_sounds(self):
        muted = captured_run(lambda capture: capture.game.key("ctrl+m", *KEYS))
        self.assertEqual(sounds(muted), [], "muted, nothing sounds")
        self.assertGreater(len(muted), 0, "the sound still ran")
        again = captured_run(lambda capture: capture.game.key("ctrl+m", "ctrl+m", *KEYS))
        self.assertGreater(len(sounds(again)), 1, "the chirps of both bets")


if __name__ == "__main__":
    unittest.main()
