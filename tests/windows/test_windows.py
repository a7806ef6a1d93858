"""The Windows build under Wine, as a player meets it: whole runs by keys and by clicks whose
resting screens and tones are the headless host's for the run's own recording (so a recording made
on Windows replays on Linux), a Linux recording played in the Windows build, PrintScreen into the
Pictures known folder, the framed window under a window manager and full screen, the close
button, a start-up failure in a message box, --speak whatever Wine's voice can do, files and folders named in any script,
and the installer's silent install, a run from the installed place and the silent uninstall."""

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
            path = os.path.join(folder, UNICODE_NAMES[-1])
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


class Speech(unittest.TestCase):
    def test_speak_is_honoured_or_refused_in_one_line_and_the_game_plays_on(self):
        """Wine's SAPI may speak, or may have no voice or no Speak: either is a clean run."""
        settings = WINE.user_folder("AppData", "Roaming", "corvane", "window.conf")
        self.addCleanup(lambda: os.path.exists(settings) and os.remove(settings))
        game = wine.Game(WINE, args=["--speak"])
        self.addCleanup(game.kill)
        game.wait_for(title_box_shown, what="the title box")
        game.key("ctrl+t", "ctrl+t")  # off and on again: tried anew, the game never sees them
        game.wait_for(title_box_shown, what="the title box still")
        game.key("space")
        game.wait_for(main_screen_shown, what="the main screen")
        game.key("Escape", "y", "space")
        self.assertEqual(game.wait_exit(), 0)
        lines = game.output()[1].splitlines()
        # Refused: said once when it was asked for, and once again when turned on again.
        self.assertIn(len(lines), (0, 2), lines)
        for line in lines:
            self.assertRegex(line, r"^corvane: speech is off: .+ \(error 0x[0-9a-f]{8}\)$")
        with open(settings) as f:
            self.assertIn("\nspeak yes\n", f.read().replace("\r\n", "\n"))


UNICODE_NAMES = ["ünïcödé.txt", "日本語 ☃.txt", "Ελληνικά.txt"]
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


class UnicodePaths(unittest.TestCase):
    """Names in any script, as a player's files and folders have them. Wine gives the program its
    Unix arguments (UTF-8) as the UTF-16 command line CreateProcessW gives; the player's folders
    are moved as Windows moves them, by the user's shell folders."""

    def test_a_recording_takes_the_name_it_is_given(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in UNICODE_NAMES:
                with self.subTest(name=name):
                    path = os.path.join(folder, name)
                    game = wine.Game(WINE, args=["--record", wine.windows_path(path)])
                    self.addCleanup(game.kill)
                    game.wait_for(title_box_shown, what="the title box")
                    wine_close(game)
                    self.assertEqual(game.wait_exit(), 0, game.output())
                    with open(path) as f:
                        self.assertTrue(f.readline().startswith("recording "))
            self.assertEqual(sorted(os.listdir(folder)), sorted(UNICODE_NAMES))

    def test_settings_and_pictures_are_kept_in_a_profile_named_in_any_script(self):
        with tempfile.TemporaryDirectory() as folder:
            profile = os.path.join(folder, "José 山田")
            app_data = os.path.join(profile, "AppData", "Roaming")
            pictures = os.path.join(profile, "Pictures")
            settings = os.path.join(app_data, "corvane", "window.conf")
            os.makedirs(os.path.dirname(settings))
            os.makedirs(pictures)
            move_shell_folder(self, "AppData", app_data)
            move_shell_folder(self, "My Pictures", pictures)
            with open(settings, "w") as f:
                f.write("# corvane window settings 1\nfullscreen yes\nscale 0\nmute no\n")
            game = wine.Game(WINE)
            self.addCleanup(game.kill)
            wait_until(lambda: game.geometry() == (0, 0, 800, 600), "the kept full screen")
            game.move(*POINTER_ASIDE)
            screen = rest(game, title_box_shown, "the title box")
            game.key("Print")
            wait_until(lambda: picture_whole(glob.glob(os.path.join(pictures, "corvane-*.png"))),
                       "the picture in the moved Pictures folder")
            game.key("F11")
            wait_until(lambda: game.geometry()[2:] == (640, 480), "the window again")
            wine_close(game)
            self.assertEqual(game.wait_exit(), 0, game.output())
            with open(settings) as f:
                self.assertIn("fullscreen no\n", f.read())
            self.assertEqual(sorted(os.listdir(os.path.dirname(settings))), ["window.conf"])
            (saved,) = glob.glob(os.path.join(pictures, "corvane-*.png"))
            with Image.open(saved) as picture:
                self.assertTrue(np.array_equal(without_arrow(np.asarray(picture)), screen))


def move_shell_folder(test, name, folder):
    """The user's shell folder `name` moved to `folder` until the test ends."""
    def query():
        out = WINE.run("wine", "reg", "query", SHELL_FOLDERS, "/v", name).stdout
        (line,) = [line for line in out.splitlines() if "REG_" in line]
        return line[line.index("REG_"):].strip().split(None, 1)

    kind, before = query()
    WINE.run("wine", "reg", "add", SHELL_FOLDERS, "/v", name, "/t", kind, "/d",
             wine.windows_path(folder), "/f")
    test.addCleanup(WINE.run, "wine", "reg", "add", SHELL_FOLDERS, "/v", name, "/t", kind,
                    "/d", before, "/f")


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


def uninstaller_copies():
    """The copies of an uninstaller in the temporary folder, where each runs from."""
    return glob.glob(os.path.join(WINE.user_folder("Temp"), "~nsu*.tmp"))


class Packages(unittest.TestCase):
    def test_the_zip_holds_the_program_its_licences_and_a_readme(self):
        path = os.path.join(wine.BUILD, f"corvane-{VERSION}-windows-x64.zip")
        with zipfile.ZipFile(path) as z:
            self.assertEqual(sorted(z.namelist()),
                             ["LICENSE.txt", "NOTICE.txt", "README.txt", "corvane.exe"])
            with open(wine.EXE, "rb") as f:
                self.assertEqual(z.read("corvane.exe"), f.read())

    PLACE = ("AppData", "Local", "Programs", "Corvane")
    SHORTCUT = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                "Corvane.lnk")

    def install(self):
        setup = os.path.join(wine.BUILD, f"corvane-{VERSION}-setup.exe")
        WINE.run("wine", setup, "/S", timeout=120)
        self.assert_installed()
        return WINE.user_folder(*self.PLACE)

    def assert_installed(self):
        self.assertEqual(sorted(os.listdir(WINE.user_folder(*self.PLACE))),
                         ["LICENSE.txt", "NOTICE.txt", "README.txt", "corvane.exe",
                          "uninstall.exe"])
        self.assertTrue(os.path.isfile(WINE.user_folder(*self.SHORTCUT)))
        entry = WINE.run("wine", "reg", "query", UNINSTALL_KEY).stdout
        self.assertIn("uninstall.exe", entry)
        self.assertIn(VERSION, entry)

    def uninstall(self, place):
        """The silent uninstall to its end. The uninstaller runs a copy of itself from the
        temporary folder and returns at once; the copy, once ended, is removed too."""
        WINE.run("wine", os.path.join(place, "uninstall.exe"), "/S", timeout=120)
        wait_until(lambda: not uninstaller_copies(), "the uninstaller's copy gone", timeout=90)

    def start_installed(self, place):
        game = wine.Game(WINE, exe=os.path.join(place, "corvane.exe"))
        self.addCleanup(game.kill)
        game.wait_for(title_box_shown, what="the title box")
        return game

    def test_silent_install_run_and_silent_uninstall_leave_nothing(self):
        before = user_files()
        place = self.install()
        game = self.start_installed(place)
        wine_close(game)
        self.assertEqual(game.wait_exit(), 0)

        self.uninstall(place)
        self.assertFalse(os.path.exists(place))
        self.assertFalse(os.path.exists(WINE.user_folder(*self.SHORTCUT)))
        gone = WINE.run("wine", "reg", "query", UNINSTALL_KEY, check=False)
        self.assertNotEqual(gone.returncode, 0, gone.stdout)
        self.assertEqual(user_files() - before, set())

    def test_while_the_game_runs_it_is_neither_uninstalled_nor_installed_over(self):
        place = self.install()
        self.addCleanup(lambda: os.path.exists(place) and self.uninstall(place))
        game = self.start_installed(place)
        self.uninstall(place)
        self.assert_installed()
        setup = os.path.join(wine.BUILD, f"corvane-{VERSION}-setup.exe")
        self.assertEqual(WINE.run("wine", setup, "/S", timeout=120, check=False).returncode, 2)
        game.wait_for(title_box_shown, what="the game still at its title box")
        wine_close(game)
        self.assertEqual(game.wait_exit(), 0)
        self.uninstall(place)
        self.assertFalse(os.path.exists(place))


if __name__ == "__main__":
    unittest.main()
