"""The real program's sound, captured with SDL's disk audio driver and measured from the signal
itself: every tone's frequency and length, the pauses of a pull, and a clean wave (no alias
products, no clicks at the edges, no clipping). The disk driver writes only roughly in real time,
so every figure comes from the samples, none from the clock on the wall."""

import signal
import time
import unittest

import numpy as np

from captured_sound import (ACCEPTANCE_CHIRP, COUNT_UP, MS, NO_COIN_WARNING, PULL_PAUSES_MS,
                            PULL_TICK, RATE, REFUSAL_TONE, captured_run, measure, sounds)
from desktop import WINNING_MULTIPLIER

FULL_SCALE = 32767
# The wave holds nothing above 21.6 kHz; a jump between samples that it could not make itself
# (a click) spreads over every frequency up to half the sample rate.
ABOVE_THE_WAVE_HZ = 22000


def strongest_alias_db(x, tone):
    """The strongest component of a tone that is neither its fundamental nor an odd harmonic of
    it below half the sample rate (a square wave has only those), in dB below the fundamental."""
    first, end = tone.interior(1.0)
    part = x[first:end] * np.blackman(end - first)
    spectrum = np.abs(np.fft.rfft(part, 8 * len(part)))
    freqs = np.fft.rfftfreq(8 * len(part), 1 / RATE)
    allowed = np.zeros(len(freqs), dtype=bool)
    for harmonic in np.arange(tone.hz, RATE / 2, 2 * tone.hz):
        allowed |= np.abs(freqs - harmonic) < 250
    fundamental = spectrum[np.abs(freqs - tone.hz) < 250].max()
    return 20 * np.log10(spectrum[~allowed & (freqs > 250)].max() / fundamental)


EXPECTED = ([NO_COIN_WARNING, ACCEPTANCE_CHIRP, REFUSAL_TONE, ACCEPTANCE_CHIRP] + [PULL_TICK] * 25
            + [COUNT_UP])


def assert_sounds(test, heard, expected):
    """Every sound heard is the one expected, tone by tone: frequency within 1 %, length within
    1 ms."""
    test.assertEqual(len(heard), len(expected), f"sounds heard: {heard}")
    for number, ((what, wanted), tones) in enumerate(zip(expected, heard), 1):
        with test.subTest(sound=number, what=what):
            test.assertEqual(len(tones), len(wanted), f"tones: {tones}")
            for tone, (hz, ms) in zip(tones, wanted):
                test.assertAlmostEqual(tone.hz, hz, delta=0.01 * hz, msg=f"{tones}")
                test.assertAlmostEqual(tone.ms, ms, delta=1.0, msg=f"{tones}")


def pull_pauses(test, pull):
    """The pauses in ms between the sounds of a pull: its 25 ticks and the count-up."""
    test.assertEqual(len(pull), 26, "25 ticks and the count-up")
    return [(after[0].onset - before[-1].offset) / MS for before, after in zip(pull, pull[1:])]


class SpeakerSound(unittest.TestCase):
    """One run: a pull with nothing inserted, the maximum bet, a refused bet, a new game, a bet of
    one coin and a winning pull, then quit. All keys are typed at once; they wait in the queue."""

    @classmethod
    def setUpClass(cls):
        cls.samples = captured_run(
            lambda capture: capture.game.key("space", "4", "1", "r", "1", "space", "Escape", "y",
                                             "space"))
        cls.sounds = measure(cls.samples)

    def test_every_tone_has_its_frequency_and_length(self):
        heard = [tones for _, _, tones in self.sounds]
        ticks = [tone.ms for tones in heard if len(tones) == 1 for tone in tones]
        shortest, longest = min(ticks, default=0), max(ticks, default=0)
        print(f"\nsounds heard: {[tones for tones in heard if len(tones) > 1]}; "
              f"{len(ticks)} ticks of {shortest:.3f} to {longest:.3f} ms")
        assert_sounds(self, heard, EXPECTED)

    def test_the_pull_pauses_grow_from_50_to_290_ms(self):
        pauses = pull_pauses(self, [tones for _, _, tones in self.sounds][4:])
        print(f"\npull pauses (ms): {' '.join(f'{p:.3f}' for p in pauses)}")
        for number, (pause, wanted) in enumerate(zip(pauses, PULL_PAUSES_MS), 1):
            with self.subTest(frame=number):
                self.assertAlmostEqual(pause, wanted, delta=1.0)

    def test_the_wave_has_no_alias_products(self):
        # The 8000 Hz tone of every count-up step (50 ms, a fine enough spectrum), and the long
        # 2500 Hz tones: at 48 kHz the harmonics of 8000 Hz fold back onto 8000 Hz itself, those
        # of a naive 2500 Hz square onto places between its own harmonics.
        tones = [t for _, _, ts in self.sounds for t in ts
                 if t.ms > 40 and any(abs(t.hz - hz) < 0.01 * hz for hz in (8000, 2500))]
        self.assertEqual(len(tones), WINNING_MULTIPLIER + 2)
        levels = [strongest_alias_db(self.samples, tone) for tone in tones]
        print("\nstrongest alias products (dB): " +
              ", ".join(f"{tone.hz:.0f} Hz {level:.1f}" for tone, level in zip(tones, levels)))
        for tone, level in zip(tones, levels):
            with self.subTest(tone=tone):
                self.assertLess(level, -40)

    def test_tone_edges_do_not_click(self):
        spectrum = np.fft.rfft(self.samples)
        spectrum[np.fft.rfftfreq(len(self.samples), 1 / RATE) < ABOVE_THE_WAVE_HZ] = 0
        beyond = np.abs(np.fft.irfft(spectrum, len(self.samples)))
        peak = np.abs(self.samples).max()
        worst = int(beyond.argmax())
        print(f"\nstrongest content above the wave's band: {beyond[worst]:.1f} at "
              f"{worst / MS:.1f} ms ({100 * beyond[worst] / peak:.2f}% of the peak)")
        self.assertLess(beyond[worst], 0.005 * peak)

    def test_nothing_clips(self):
        # A moderate level: the loudest sample stays at half of full scale or below.
        peak = np.abs(self.samples).max()
        print(f"\npeak sample: {peak:.0f} of {FULL_SCALE}")
        self.assertLessEqual(peak, FULL_SCALE / 2)


# The pull stops for this long after its twelfth tick, as with Ctrl+Z and fg.
STALL_S = 10
TICKS_BEFORE_STALL = 12


def wait_for_sounds(capture, count, timeout=60.0):
    """Until the capture holds `count` whole sounds, the last one followed by 5 ms of silence."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        x = capture.samples()
        found = sounds(x)
        if len(found) >= count and len(x) - found[count - 1][1] > 5 * MS:
            return
        time.sleep(0.005)
    raise AssertionError(f"timed out waiting for {count} sounds")


class StalledPull(unittest.TestCase):
    """A bet of one coin and a pull, the program stopped (SIGSTOP) for 10 s once its sound shows
    the twelfth tick over, then let go on (SIGCONT) and quit. Every tone keeps its length and
    every pause but the stopped one too; the sound of the rest of the pull and of the count-up is
    all out by the time the program ends, so it was not left seconds behind the game."""

    @classmethod
    def setUpClass(cls):
        def play(capture):
            capture.game.key("1", "space")
            wait_for_sounds(capture, 1 + TICKS_BEFORE_STALL)
            capture.game.process.send_signal(signal.SIGSTOP)
            time.sleep(STALL_S)
            capture.game.process.send_signal(signal.SIGCONT)
            capture.game.key("Escape", "y", "space")

        cls.sounds = [tones for _, _, tones in measure(captured_run(play))]

    def test_every_tone_keeps_its_length(self):
        longest = max((tone for tones in self.sounds for tone in tones), key=lambda t: t.ms)
        print(f"\nlongest tone after a {STALL_S} s stop: {longest}")
        self.assertLessEqual(longest.ms, 101.0)
        assert_sounds(self, self.sounds, [ACCEPTANCE_CHIRP] + [PULL_TICK] * 25 + [COUNT_UP])

    def test_the_pauses_after_the_stop_keep_their_length(self):
        pauses = pull_pauses(self, self.sounds[1:])
        print(f"\npull pauses around a {STALL_S} s stop (ms): "
              f"{' '.join(f'{p:.3f}' for p in pauses)}")
        # The stop falls in the pause after the twelfth tick, or in the tick after it.
        stopped = {TICKS_BEFORE_STALL - 1, TICKS_BEFORE_STALL}
        for number, (pause, wanted) in enumerate(zip(pauses, PULL_PAUSES_MS)):
            if number in stopped:
                continue
            with self.subTest(frame=number + 1):
                self.assertAlmostEqual(pause, wanted, delta=1.0)


if __name__ == "__main__":
    unittest.main()
