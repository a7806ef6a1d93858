"""Nothing the program writes or reads costs a file, and every failure says so. A table of hostile
paths and files for --record, --play and corvane-replay, each with its exit code, its message and
a folder that must stand exactly as it was; then writes that fail while a recorded game is played
(a device that is full, a file size limit standing in for a full disk, a pipe closed at its other
end), which the game lives through, keeping whole lines and saying so once, with exit code 3."""

import os
import resource
import signal
import subprocess
import tempfile
import unittest

import desktop
from desktop import stdout_full
from screens import POINTER_ASIDE, main_screen_shown, title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
# libdbus keeps a buffer to the end of the process, found in any run that exits.
LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "leak-suppressions.txt")
SANITIZERS = {"LSAN_OPTIONS": f"suppressions={LEAKS}:print_suppressions=0"}
HEADER = "recording 1 corvane 3.0.0\n"
CUT = 3  # the exit code of a run whose recording is not whole


def small_files():
    """Writes past 1 KiB fail with EFBIG, as on a full disk: the program ignores the signal the
    limit sends itself."""
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))


def stdout_closed():
    os.close(1)


def folder_state(top):
    """Every path under `top` with what it holds: a link's target, a file's bytes."""
    state = {}
    for root, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(root, name)
            if os.path.islink(path):
                state[path] = ("link", os.readlink(path))
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    state[path] = ("file", f.read())
            else:
                state[path] = ("folder",)
    return state


def write(path, text):
    with open(path, "w", newline="") as f:
        f.write(text)


def lay_out(top):
    """A player's folder: notes, a link to them, a dangling link, an output folder, a victim."""
    write(os.path.join(top, "notes.txt"), "the player's own notes\n")
    os.symlink("notes.txt", os.path.join(top, "link.txt"))
    os.symlink("gone.txt", os.path.join(top, "dangling.txt"))
    os.mkdir(os.path.join(top, "out"))
    os.mkdir(os.path.join(top, "victim"))
    write(os.path.join(top, "victim", "notes.png"), "not a picture\n")
    os.mkdir(os.path.join(top, "out-tones"))
    os.mkdir(os.path.join(top, "out-tones", "tones.txt"))
    scripts = {
        "long.txt": HEADER + "at 5 text " + "a" * 200_000 + "\n",
        "late.txt": HEADER + "at 9200000000000000 key 32\n",
        "shot.txt": HEADER + "at 5 shot a.png\n",
        "escape.txt": "at 5 shot ../victim/notes.png\nat 10 key 13\n",
        "pictures.txt": "at 50 shot a.png\nat 100 key 13\n",
        "keys.txt": "at 100 key 13\n",
    }
    for name, text in scripts.items():
        write(os.path.join(top, name), text)


# (what, program and arguments with {top} for the folder, exit code, message, limit on file size)
HOSTILE = [
    ("an existing file", [BINARY, "--record", "{top}/notes.txt"], 2,
     "corvane: the recording {top}/notes.txt would replace a file that exists; name a new one"),
    ("a link to an existing file", [BINARY, "--record", "{top}/link.txt"], 2,
     "corvane: the recording {top}/link.txt would replace a file that exists; name a new one"),
    ("a dangling link", [BINARY, "--record", "{top}/dangling.txt"], 2,
     "corvane: the recording {top}/dangling.txt is a link to gone.txt, which is not there; "
     "name a new file"),
    ("the standard output, closed", [BINARY, "--record", "/dev/stdout"], 2,
     "corvane: cannot write the recording /dev/stdout: the program was started with it closed",
     stdout_closed),
    ("the help to a full disk", [BINARY, "--help"], 1,
     "corvane: cannot write to the standard output: No space left on device", stdout_full),
    ("the replay's help to a full disk", [REPLAY, "--help"], 1, "", stdout_full),
    ("no output folder", [REPLAY, "{top}/keys.txt", "{top}/gone"], 2,
     "corvane-replay: the output folder {top}/gone is not there"),
    ("a new file, and no window", [BINARY, "--record", "{top}/new.txt"], 1,
     "corvane: cannot open the game window"),
    ("a folder played", [BINARY, "--play", "{top}/out"], 2,
     "corvane: cannot read {top}/out: Is a directory"),
    ("a folder replayed", [REPLAY, "{top}/out", "{top}/out"], 2,
     "corvane-replay: cannot read {top}/out: Is a directory"),
    ("endless NULs", [BINARY, "--play", "/dev/zero"], 2,
     "corvane: /dev/zero: line 1: a line longer than 65536 characters"),
    ("a long line", [REPLAY, "{top}/long.txt", "{top}/out"], 2,
     "corvane-replay: {top}/long.txt: line 2: a line longer than 65536 characters"),
    ("a time past the clock", [BINARY, "--play", "{top}/late.txt"], 2,
     "corvane: {top}/late.txt: line 2: bad time \"9200000000000000\""),
    ("a recording that takes a screenshot", [REPLAY, "{top}/shot.txt", "{top}/out"], 2,
     "corvane-replay: {top}/shot.txt: line 2: a recording takes no screenshots (\"shot\")"),
    ("a shot out of the folder", [REPLAY, "{top}/escape.txt", "{top}/out"], 2,
     "line 1: a shot is named NAME.png, with no folder: not \"../victim/notes.png\""),
    ("a full disk under the pictures", [REPLAY, "{top}/pictures.txt", "{top}/out"], 1,
     "corvane-replay: cannot write {top}/out/a.png: File too large", small_files),
    ("a folder where the tones go", [REPLAY, "{top}/keys.txt", "{top}/out-tones"], 1,
     "corvane-replay: cannot write {top}/out-tones/tones.txt: Is a directory"),
]


class HostilePaths(unittest.TestCase):
    """Without a display, so that a program that got as far as its window would say so."""

    def test_each_is_refused_with_its_code_and_message_and_changes_nothing(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(SANITIZERS)
        for what, command, code, said, *limit in HOSTILE:
            with self.subTest(what=what), tempfile.TemporaryDirectory() as top:
                lay_out(top)
                before = folder_state(top)
                done = subprocess.run([arg.format(top=top) for arg in command], env=env,
                                      capture_output=True, text=True, timeout=120,
                                      preexec_fn=limit[0] if limit else None)
                self.assertEqual(done.returncode, code, done.stderr)
                self.assertIn(said.format(top=top), done.stderr)
                self.assertEqual(folder_state(top), before)


class Pipes(unittest.TestCase):
    """A pipe nobody has opened at its other end is waited on, and the wait says what it is."""

    def test_a_pipe_is_waited_on_by_name(self):
        cases = [([BINARY, "--record"], "corvane: waiting for a program to read the pipe {}"),
                 ([BINARY, "--play"], "corvane: waiting for a program to write to the pipe {}"),
                 ([REPLAY], "corvane-replay: waiting for a program to write to the pipe {}")]
        for command, said in cases:
            with self.subTest(command=command[-1]), tempfile.TemporaryDirectory() as top:
                pipe = os.path.join(top, "pipe")
                os.mkfifo(pipe)
                extra = [os.path.join(top, "out")] if command == [REPLAY] else []
                for folder in extra:
                    os.mkdir(folder)
                with tempfile.TemporaryFile() as err:
                    process = subprocess.Popen([*command, pipe, *extra], stderr=err,
                                               stdout=subprocess.DEVNULL)
                    expected = said.format(pipe) + "\n"

                    def told():
                        err.seek(0)
                        return err.read().decode() == expected
                    desktop.wait_until(told, f"{expected!r}")
                    process.terminate()
                    self.assertEqual(process.wait(timeout=60), -signal.SIGTERM)
                    err.seek(0)
                    self.assertEqual(err.read().decode(), expected)


def no_room():
    """Not a byte more may be written to a file: every write fails with EFBIG."""
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


def read_only(path, text):
    write(path, text)
    os.chmod(path, 0o444)


NOT_REGULAR = ("corvane: {file} is not a regular file; the window's settings start afresh\n"
               "corvane: the window's settings are not kept: {file} is not a regular file\n")

# What stands where the settings go (its folder made), how the game is started, and all it says.
SETTINGS = [
    ("a pipe", lambda f: os.mkfifo(f), None, NOT_REGULAR),
    ("a link to /dev/zero", lambda f: os.symlink("/dev/zero", f), None, NOT_REGULAR),
    ("a read-only file", lambda f: read_only(f, "mute yes\n"), None,
     "corvane: the window's settings are not kept: {file} is read-only; it is left as it is\n"),
    ("no room for a byte", lambda f: None, no_room,
     "corvane: the window's settings are not kept: cannot write {file}: File too large\n"),
]


class SettingsFiles(unittest.TestCase):
    """The settings file as something else, or beyond reach: the game starts at once all the same
    (never waiting on a pipe, never reading a device), says so, ends with 0 and changes nothing."""

    def test_each_is_said_and_left_as_it_is(self):
        for what, make, descriptors, said in SETTINGS:
            with self.subTest(what=what), tempfile.TemporaryDirectory() as config:
                os.mkdir(os.path.join(config, "corvane"))
                file = os.path.join(config, "corvane", "window.conf")
                make(file)
                before = folder_state(config)
                # The standard error on a pipe: no limit on file sizes holds it back.
                read_end, write_end = os.pipe()

                def start():
                    os.dup2(write_end, 2)
                    if descriptors:
                        descriptors()
                _, game = desktop.start_game(self, BINARY, descriptors=start,
                                             extra_env=dict(SANITIZERS, XDG_CONFIG_HOME=config))
                os.close(write_end)
                desktop.close_window(game.x, game.window)
                self.assertEqual(game.wait_exit(), 0)
                with os.fdopen(read_end) as err:
                    self.assertEqual(err.read(), said.format(file=file))
                self.assertEqual(folder_state(config), before)


def play_a_little(game):
    game.move(*POINTER_ASIDE)
    game.wait_for(title_box_shown, what="the title box")
    game.key("space")
    game.wait_for(main_screen_shown, what="the main screen")
    for n in range(40):  # pointer moves: enough lines to pass a 1 KiB limit
        game.move(100 + 5 * n, 100 + 3 * n)
    game.key("1")


class FailedWrites(unittest.TestCase):
    def play_through(self, target, descriptors=None):
        _, game = desktop.start_game(self, BINARY, args=["--record", target],
                                     extra_env=SANITIZERS, descriptors=descriptors)
        play_a_little(game)
        # The game goes on: the bet of 1 shows, and the close button still ends it.
        game.wait_for(main_screen_shown, what="the main screen after the failure")
        desktop.close_window(game.x, game.window)
        self.assertEqual(game.wait_exit(), CUT)
        _, said = game.output()
        return said

    def test_a_full_device_or_disk_and_a_closed_pipe_are_said_once_and_the_game_goes_on(self):
        with tempfile.TemporaryDirectory() as top:
            path = os.path.join(top, "run.txt")
            said = self.play_through(path, descriptors=small_files)
            self.assertEqual(said, f"corvane: cannot write the recording {path}: File too large; "
                             "it stops here, the game goes on\n")
            with open(path) as f:
                text = f.read()
            # Whole lines only, up to the limit: the replay takes them all.
            self.assertTrue(text.startswith(HEADER) and text.endswith("\n"))
            self.assertLessEqual(len(text), 1024)
            done = subprocess.run([REPLAY, path, top], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)

        said = self.play_through("/dev/full")
        self.assertEqual(said, "corvane: cannot write the recording /dev/full: No space left on "
                         "device; it stops here, the game goes on\n")

        read_end, write_end = os.pipe()
        os.close(read_end)  # the reader has gone: every write meets a closed pipe

        def onto_the_pipe():
            os.dup2(write_end, 1)
        said = self.play_through("/dev/stdout", descriptors=onto_the_pipe)
        os.close(write_end)
        self.assertEqual(said, "corvane: cannot write the recording /dev/stdout: Broken pipe; "
                         "it stops here, the game goes on\n")


if __name__ == "__main__":
    unittest.main()
