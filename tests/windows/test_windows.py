"""The Windows build under Wine, as a player meets it: whole runs by keys and by clicks whose
resting screens and tones are the headless host's for the run's own recording (so a recording made
on Windows replays on Linux), a Linux recording played in the Windows build, PrintScreen into the
Pictures known folder, the framed window under a window manager and full screen, the close
button, a start-up failure in a message box, and the installer's silent install, a run from the
installed place and the silent uninstall."""

import glob
import os
import subprocess
import tempfile
import unittest
import zipfile

import numpy as np
from PIL import Image

import desktop
import window_manager
import wine
from desktop import replay_recording, rest, wait_until, without_arrow
from captured_sound import measure
from full_run import STEPS
from recordings import DAMAGED, SHORT_RUN
from screens import POINTER_ASIDE, main_screen_shown, title_box_shown

VERSION = os.environ["CORVANE_VERSION"]
WINE = None


def setUpModule():
    global WINE
    WINE = wine.Wine()


def tearDownModule():
    WINE.close()


def changed_from(earlier):
    return lambda s: main_screen_shown(s) and not np.array_equal(without_arrow(s), earlier)


class WholeRuns(unittest.TestCase):
    """Each run recorded under Wine, its screens taken where it rests; the keys' run with its sound
    through SDL's disk driver."""

    def play(self, by_key, folder):
        recording = os.path.join(folder, "run.txt")
        audio = os.path.join(folder, "speaker.raw")
        env = {"SDL_DISKAUDIOFILE": wine.windows_path(audio)} if by_key else {}
        game = wine.Game(WINE, audio="disk" if by_key else "dummy", extra_env=env,
                         args=["--record", wine.windows_path(recording)])
        self.addCleanup(game.kill)
        game.move(*POINTER_ASIDE)
        rests = [("the title box", rest(game, title_box_shown, "the title box"))]
        if not by_key:
            self.assert_printscreen_saves(game, rests[0][1])
        for step in STEPS[:-1]:
            if by_key:
                game.key(step.key)
            else:
                # A click while the game is busy is lost: the clicks wait for the arrow.
                game.wait_for(desktop.pointer_shown, what=f"the arrow before {step.name}")
                game.click(*step.click)
            rests.append((step.name, rest(game, step.shown or changed_from(rests[-1][1]),
                                          step.name, timeout=90)))
        game.key(STEPS[-1].key) if by_key else game.click(*STEPS[-1].click)
        self.assertEqual(game.wait_exit(timeout=60), 0)
        self.assertNotIn("corvane:", game.output()[1].replace("corvane: no sound", ""))
        return rests, recording, audio

    def assert_printscreen_saves(self, game, screen):
        """PrintScreen, which the game never sees, saves the screen into the Pictures folder."""
        pictures = WINE.user_folder("Pictures")
        game.key("Print")
        wait_until(lambda: picture_whole(glob.glob(os.path.join(pictures, "corvane-*.png"))),
                   "the picture in the Pictures folder")
        (saved,) = glob.glob(os.path.join(pictures, "corvane-*.png"))
        with Image.open(saved) as picture:
            self.assertTrue(np.array_equal(without_arrow(np.asarray(picture)), screen))
        os.remove(saved)

    def assert_rests_replayed(self, rests, frames):
        place = 0
        for what, screen in rests:
            with self.subTest(screen=what):
                later = [i for i in range(place, len(frames)) if np.array_equal(frames[i], screen)]
                self.assertTrue(later, f"{what}: no replayed frame from {place} on is this screen")
                place = later[0]

    def test_a_run_by_keys_looks_and_sounds_as_its_replay_on_linux(self):
        with tempfile.TemporaryDirectory() as folder:
            rests, recording, audio = self.play(True, folder)
            frames, tones, _ = replay_recording(wine.REPLAY, recording, folder)
            self.assert_rests_replayed(rests, frames)
            heard = [(t.hz, t.ms) for _, _, found in
                     measure(np.fromfile(audio, dtype="=i2").astype(np.float64)) for t in found]
            print(f"\n{len(rests)} resting screens, {len(heard)} tones heard, {len(tones)} replayed")
            self.assertEqual(len(heard), len(tones))
            for number, ((hz, ms), (want_hz, want_ms)) in enumerate(zip(heard, tones), 1):
                with self.subTest(tone=number):
                    self.assertAlmostEqual(hz, want_hz, delta=0.01 * want_hz)
                    self.assertAlmostEqual(ms, want_ms, delta=1.0)

    def test_a_run_by_clicks_looks_as_its_replay_on_linux(self):
        with tempfile.TemporaryDirectory() as folder:
            rests, recording, _ = self.play(False, folder)
            frames, _, _ = replay_recording(wine.REPLAY, recording, folder)
            self.assert_rests_replayed(rests, frames)


class WindowsDesktop(unittest.TestCase):
    def test_under_a_window_manager_the_framed_window_fits_and_full_screen_covers_the_screen(self):
        screen = window_manager.Desktop(WINE.x)
        self.addCleanup(screen.close)
        window_manager.start_openbox(self, WINE.x)
        wait_until(screen.answers, "openbox to answer")
        wait_until(screen.work_area, "openbox's work area")
        game = wine.Game(WINE)
        self.addCleanup(game.kill)
        # The game keeps full screen for its next run in the prefix: not for the other cases'.
        settings = WINE.user_folder("AppData", "Roaming", "corvane", "window.conf")
        self.addCleanup(lambda: os.path.exists(settings) and os.remove(settings))
        game.wait_for(title_box_shown, what="the title box")
        (x, y, w, h), (left, right, top, bottom) = screen.picture_and_frame(game.window)
        ax, ay, aw, ah = screen.work_area()
        self.assertEqual((w, h), (640, 480))
        self.assertGreater(top, 0, "the window has no title bar")
        self.assertGreaterEqual(y - top, ay, "the title bar is off the work area")
        self.assertLessEqual(y + h + bottom, ay + ah, "the window reaches past the work area")
        self.assertTrue(ax <= x - left and x + w + right <= ax + aw)
        game.key("F11")
        wait_until(lambda: screen.picture_and_frame(game.window)[0] == (0, 0, 800, 600),
                   "the window covering the screen")
        game.wait_for(title_box_shown, what="the title box filling it")
        wine_close(game)
        self.assertEqual(game.wait_exit(), 0)

    def test_a_linux_recording_plays_and_the_close_button_ends_it(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run.txt")
            with open(path, "w") as f:
                f.write(SHORT_RUN)
            last = replay_recording(wine.REPLAY, path, folder)[0][-1]
            game = wine.Game(WINE, args=["--play", wine.windows_path(path)])
            self.addCleanup(game.kill)
            rest(game, lambda s: np.array_equal(without_arrow(s), last), "the recording's end")
            wine_close(game)
            self.assertEqual(game.wait_exit(), 0)

    def test_a_start_up_failure_shows_a_message_box_says_it_and_ends_with_code_two(self):
        _, text, said = DAMAGED[0]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run.txt")
            with open(path, "w") as f:
                f.write(text)
            box = wine.Game(WINE, args=["--play", wine.windows_path(path)])
            self.addCleanup(box.kill)
            self.assertEqual(WINE.x.run("xdotool", "getwindowname", box.window).stdout.strip(),
                             "Corvane")
            wait_until(lambda: said in box.output()[1], "the message on the standard error")
            box.key("Return")
            self.assertEqual(box.wait_exit(), 2)


def picture_whole(paths):
    """Whether the one picture found is written out whole."""
    if len(paths) != 1:
        return False
    try:
        with Image.open(paths[0]) as picture:
            picture.load()
            return picture.size == (640, 480)
    except OSError:
        return False


def wine_close(game):
    desktop.close_window(WINE.x, game.window)


UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane"


def user_files():
    """Every file and folder of the prefix's user, but its temporary files."""
    root = WINE.user_folder()
    found = set()
    for folder, names, files in os.walk(root):
        names[:] = [n for n in names if n != "Temp"]
        found.update(os.path.relpath(os.path.join(folder, n), root) for n in names + files)
    return found


class Packages(unittest.TestCase):
    def test_the_zip_holds_the_program_its_licences_and_a_readme(self):
        path = os.path.join(wine.BUILD, f"corvane-{VERSION}-windows-x64.zip")
        with zipfile.ZipFile(path) as z:
            self.assertEqual(sorted(z.namelist()),
                             ["LICENSE.txt", "NOTICE.txt", "README.txt", "corvane.exe"])
            with open(wine.EXE, "rb") as f:
                self.assertEqual(z.read("corvane.exe"), f.read())

    def test_silent_install_run_and_silent_uninstall_leave_nothing(self):
        before = user_files()
        setup = os.path.join(wine.BUILD, f"corvane-{VERSION}-setup.exe")
        WINE.run("wine", setup, "/S", timeout=120)
        place = WINE.user_folder("AppData", "Local", "Programs", "Corvane")
        shortcut = WINE.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                    "Programs", "Corvane.lnk")
        self.assertEqual(sorted(os.listdir(place)), ["LICENSE.txt", "NOTICE.txt", "README.txt",
                                                     "corvane.exe", "uninstall.exe"])
        self.assertTrue(os.path.isfile(shortcut))
        entry = WINE.run("wine", "reg", "query", UNINSTALL_KEY).stdout
        self.assertIn("uninstall.exe", entry)
        self.assertIn(VERSION, entry)

        game = wine.Game(WINE, exe=os.path.join(place, "corvane.exe"))
        self.addCleanup(game.kill)
        game.wait_for(title_box_shown, what="the title box")
        wine_close(game)
        self.assertEqual(game.wait_exit(), 0)

        # The uninstaller runs a copy of itself from the temporary folder and returns at once.
        WINE.run("wine", os.path.join(place, "uninstall.exe"), "/S", timeout=120)
        wait_until(lambda: not os.path.exists(place), "the installed folder gone", timeout=60)
        self.assertFalse(os.path.exists(shortcut))
        gone = WINE.run("wine", "reg", "query", UNINSTALL_KEY, check=False)
        self.assertNotEqual(gone.returncode, 0, gone.stdout)
        self.assertEqual(user_files() - before, set())


if __name__ == "__main__":
    unittest.main()
