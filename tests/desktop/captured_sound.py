"""The game's sound as the desktop tests hear it: the program run with SDL's disk audio driver,
its samples parted into sounds and tones, each tone's frequency and length read from the signal
itself, and what a player hears sound by sound."""

import os
import tempfile

import numpy as np

import desktop
from desktop import WINNING_MULTIPLIER, WINNING_TIME, frozen_clock
from screens import POINTER_ASIDE, main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]

# The speaker asks for 48 kHz mono signed 16-bit; the disk driver takes that as it is and writes the
# raw samples.
RATE = 48000
MS = RATE / 1000
# Every tone of the game is a multiple of 500 Hz, so a 4 ms window holds whole periods of each tone
# and of every difference between two of them: a tone's amplitude read through it is steady.
WINDOW = RATE // 250
# Sounds are parted by silence of at least this many samples; within one, tones follow at once.
SILENCE = int(MS)


class Capture:
    """The program run in an X server with its sound written to a file, read back as samples."""

    def __init__(self, xserver, extra_env=None):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "speaker.raw")
        env = {"SDL_DISKAUDIOFILE": self.path}
        env.update(extra_env or {})
        self.game = desktop.Game(BINARY, xserver, audio="disk", extra_env=env)
        self.game.move(*POINTER_ASIDE)

    def samples(self):
        return np.fromfile(self.path, dtype="=i2").astype(np.float64)

    def close(self):
        self.game.kill()
        self.folder.cleanup()


def upward_crossings(x):
    """Where the wave passes zero going up, in fractional samples."""
    i = np.flatnonzero((x[:-1] < 0) & (x[1:] >= 0))
    return i + (-x[i]) / (x[i + 1] - x[i])


def sounds(x):
    """(first, end) sample ranges of the sounds: runs of samples that are not silent, bridging
    gaps shorter than SILENCE (a wave may pass exactly through zero)."""
    loud = np.flatnonzero(x != 0)
    if len(loud) == 0:
        return []
    breaks = np.flatnonzero(np.diff(loud) > SILENCE)
    firsts = np.concatenate([[loud[0]], loud[breaks + 1]])
    lasts = np.concatenate([loud[breaks], [loud[-1]]])
    return list(zip(firsts, lasts + 1))


def pitch_runs(x, first, end):
    """Rough stretches of one pitch in a sound: (first crossing, last crossing, hz), from the
    intervals between upward zero crossings; the few odd intervals of a crossfade are dropped."""
    times = upward_crossings(x[first:end]) + first
    if len(times) < 2:
        return []
    hz = RATE / np.diff(times)
    runs, start = [], 0
    for k in range(1, len(hz) + 1):
        if k == len(hz) or abs(hz[k] - hz[start]) > 0.03 * hz[start]:
            if k - start >= 3:
                hz_mean = (k - start) / (times[k] - times[start]) * RATE
                runs.append((times[start], times[k], hz_mean))
            start = k
    return runs


def amplitude(x, hz, first, end):
    """The amplitude of the component at hz over x[first:end], one value per sample (a complex
    demodulation read through WINDOW): an edge of the tone reads as half its amplitude at the
    edge's middle."""
    n = np.arange(first, end)
    z = np.concatenate([[0], np.cumsum(x[first:end] * np.exp(-2j * np.pi * hz * n / RATE))])
    values = np.abs(z[WINDOW:] - z[:-WINDOW]) * 2 / WINDOW
    centres = first + np.arange(len(values)) + (WINDOW - 1) / 2
    return centres, values


def half_crossing(centres, values, level, rising):
    """Where values first rise above level (rising) or last fall below it, interpolated; the
    last value's place when they never fall again (the capture ends within the tone)."""
    above = values >= level
    if not rising and above[-1]:
        return centres[-1]
    changes = np.flatnonzero(above[1:] != above[:-1])
    k = changes[0] if rising else changes[-1]
    fraction = (level - values[k]) / (values[k + 1] - values[k])
    return centres[k] + fraction


class Tone:
    """One tone: its onset and offset in samples, where its amplitude crosses half its plateau,
    and its frequency from the zero crossings between them."""

    def __init__(self, x, rough_first, rough_end, rough_hz):
        margin = 3 * WINDOW
        lo, hi = max(0, int(rough_first) - margin), min(len(x), int(rough_end) + margin)
        centres, values = amplitude(x, rough_hz, lo, hi)
        inner = (centres > rough_first + WINDOW) & (centres < rough_end - WINDOW)
        plateau = np.median(values[inner]) if inner.any() else values.max()
        self.onset = half_crossing(centres, values, plateau / 2, rising=True)
        self.offset = half_crossing(centres, values, plateau / 2, rising=False)
        times = upward_crossings(x[slice(*self.interior(1.0))])
        self.hz = (len(times) - 1) / (times[-1] - times[0]) * RATE

    @property
    def ms(self):
        return (self.offset - self.onset) / MS

    def interior(self, inset_ms):
        return int(self.onset + inset_ms * MS), int(self.offset - inset_ms * MS)

    def __repr__(self):
        return f"{self.hz:.1f} Hz {self.ms:.3f} ms"


def measure(x):
    """Every sound as (first sample, end sample, [tones in order])."""
    out = []
    for first, end in sounds(x):
        tones = [Tone(x, a, b, hz) for a, b, hz in pitch_runs(x, first, end) if b - a >= MS]
        out.append((first, end, tones))
    return out


# What a player hears in the captured run, sound by sound: (what, [(hz, ms), ...]).
NO_COIN_WARNING = ("the no-coin warning", [(2000, 50), (2500, 600)])
ACCEPTANCE_CHIRP = ("the acceptance chirp", [(8000, 10), (3000, 10)])
REFUSAL_TONE = ("the refusal tone", [(2000, 10), (2500, 600)])
PULL_TICK = ("a tick of the pull", [(500, 100)])
COUNT_UP = ("the count-up", [(8000, 50), (3000, 100)] * WINNING_MULTIPLIER)
# Pause after each of the 25 frames, the last one before the count-up.
PULL_PAUSES_MS = [50 + 10 * k for k in range(25)]


def captured_run(play):
    """The samples of one run at the winning time of day: the title box passed, `play(capture)`
    types the keys from the main screen on, and the run ends by itself with code 0."""
    with desktop.XServer() as x:
        capture = Capture(x, frozen_clock(WINNING_TIME))
        try:
            capture.game.wait_for(title_box_shown, what="the title box")
            capture.game.key("space")
            capture.game.wait_for(main_screen_shown, what="the main screen")
            play(capture)
            code = capture.game.wait_exit(timeout=90)
            samples = capture.samples()
        finally:
            capture.close()
    assert code == 0, f"the run ended with code {code}"
    return samples


