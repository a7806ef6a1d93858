"""Drives the real game in a private X server, as a player would: keys and clicks through xdotool,
screenshots of the window mapped back to the game's 16 colours, and the exit code at the end."""

import contextlib
import glob
import os
import select
import socket
import subprocess
import sys
import tempfile
import time

import numpy as np
import Xlib.error
from PIL import Image
from Xlib import X, protocol
from Xlib import display as xdisplay

# No program a test starts reads or writes the settings of the machine's user (another build's, or
# another test's, would be read as damaged): a folder of this process's own, unless a test names
# another.
SETTINGS_HOME = tempfile.TemporaryDirectory(prefix="corvane-test-settings-")
os.environ["XDG_CONFIG_HOME"] = SETTINGS_HOME.name
# Room for a busy machine of two cores.
WINDOW_TIMEOUT_S = 30.0
SCREEN_TIMEOUT_S = 30.0
EXIT_TIMEOUT_S = 30.0


def to_indices(rgb):
    """An H x W x 3 picture as colour indices; -1 where a pixel is none of the 16 colours."""
    packed = (rgb[..., 0].astype(np.int64) << 16) | (rgb[..., 1].astype(np.int64) << 8) | rgb[..., 2]
    out = np.full(packed.shape, -1, dtype=np.int16)
    for index, colour in enumerate(PALETTE):
        out[packed == colour] = index
    return out


class XServer:
    def __init__(self, width=800, height=600, depth=24, resets=False, cpu=None):
        # Xvfb picks a free display itself and writes its number to the pipe. Without -noreset
        # (`resets`) it starts afresh whenever its last client leaves, as a bare X session does,
        # and a client that connects meanwhile (a game started just as the last one ended) is
        # dropped. `cpu` pins it to that processor.
        read_end, write_end = os.pipe()
        pinned = ["taskset", "-c", str(cpu)] if cpu is not None else []
        self.process = subprocess.Popen(
            [*pinned, "Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{width}x{height}x{depth}", "-nolisten", "tcp", *([] if resets else ["-noreset"])],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        # A settings folder of its own: the window the game remembers stays the test's.
        self.config = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, DISPLAY=self.display, XDG_CONFIG_HOME=self.config.name)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.connection = None

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True, text=True)

    def picture(self):
        """The whole screen as an H x W x 3 picture, read from the X server over a connection of
        the test's own (a few milliseconds, where a screenshot program takes tens: the tests look
        at the screen ten times a second while they wait)."""
        if self.connection is None:
            self.connection = xdisplay.Display(self.display)
        screen = self.connection.screen()
        width, height = screen.width_in_pixels, screen.height_in_pixels
        image = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        assert screen.root_depth == 24 and len(image.data) == 4 * width * height, \
            "a screen of 24 bits a pixel, 32 bits apart"
        order = "<" if self.connection.display.info.image_byte_order == X.LSBFirst else ">"
        pixels = np.frombuffer(image.data, dtype=order + "u4").reshape(height, width)
        return np.stack([pixels >> 16, pixels >> 8, pixels], axis=-1).astype(np.uint8)

    def close(self):
        if self.connection is not None:
            with contextlib.suppress(Xlib.error.ConnectionClosedError, OSError):
                self.connection.close()
        self.process.terminate()
        self.process.wait(timeout=EXIT_TIMEOUT_S)
        self.config.cleanup()
        # A server killed outright (a test of the display lost) leaves its socket behind, which
        # then takes no connection: such a one is removed.
        path = f"/tmp/.X11-unix/X{self.display[1:]}"
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(path)
            except ConnectionRefusedError:
                os.remove(path)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Game:
    """The real program in the X server, its window found and its screen read. As a context, it
    ends with the block: whatever happens in it, no game is left running."""

    def __init__(self, binary, xserver, audio="dummy", extra_env=None, descriptors=None, args=()):
        """`descriptors`, when given, runs in the child before the program starts: to close or
        redirect its standard descriptors. `args` are the program's arguments. Each game has a
        settings folder of its own, unless `extra_env` names one: a window one run leaves is not
        the next one's. An `audio` of None leaves SDL_AUDIODRIVER unset: the game's own choice."""
        self.config = tempfile.TemporaryDirectory()
        env = dict(xserver.env, SDL_AUDIODRIVER=audio, XDG_CONFIG_HOME=self.config.name)
        if audio is None:
            del env["SDL_AUDIODRIVER"]
        env.update(extra_env or {})
        self.start(binary, xserver, env, descriptors, args)
        try:
            self.window = self.find_window()
        except BaseException:
            self.kill()
            raise

    def start(self, binary, xserver, env, descriptors=None, args=(), stdin=subprocess.DEVNULL):
        self.x = xserver
        self.stdout = tempfile.TemporaryFile()
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary, *args], env=env, stdin=stdin,
                                        stdout=self.stdout, stderr=self.stderr,
                                        preexec_fn=descriptors)

    def find_window(self, timeout=WINDOW_TIMEOUT_S):
        """Its own window: a game that did not end may still have one in the same X server."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.x.run("xdotool", "search", "--onlyvisible", "--pid",
                               str(self.process.pid), check=False).stdout.split()
            if found:
                return found[0]
            if self.process.poll() is not None:
                raise AssertionError(f"the game ended with {self.process.returncode} before its "
                                     f"window showed: {self.output()}")
            if time.monotonic() > deadline:
                raise AssertionError(f"no window of the game in {timeout} s")
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    def screen(self):
        """The window's 640 x 480 game pixels as colour indices (the window may be scaled)."""
        picture = self.x.picture()
        x, y, w, h = self.geometry()
        scale = min(w // WIDTH, h // HEIGHT)
        left = x + (w - WIDTH * scale) // 2
        top = y + (h - HEIGHT * scale) // 2
        crop = picture[top:top + HEIGHT * scale:scale, left:left + WIDTH * scale:scale]
        return to_indices(crop)

    def geometry(self):
        """The window's own area on the screen, its frame left out (xwininfo's absolute place is
        right under a window manager that reparents the window too, unlike xdotool's)."""
        out = self.x.run("xwininfo", "-id", self.window).stdout
        values = dict(line.strip().split(": ", 1) for line in out.splitlines() if ": " in line)
        return tuple(int(values[name]) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def wait_for(self, predicate, timeout=SCREEN_TIMEOUT_S, what="the expected screen"):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.1)

    def key(self, *names):
        self.x.run("xdotool", "key", "--window", self.window, *names)

    def to_screen(self, gx, gy):
        x, y, w, h = self.geometry()
        scale = min(w // WIDTH, h // HEIGHT)
        return (x + (w - WIDTH * scale) // 2 + gx * scale + scale // 2,
                y + (h - HEIGHT * scale) // 2 + gy * scale + scale // 2)

    def move(self, gx, gy):
        sx, sy = self.to_screen(gx, gy)
        self.x.run("xdotool", "mousemove", str(sx), str(sy))

    def click(self, gx, gy, then_aside=(636, 476)):
        """A left click as fast as xdotool's, then the pointer out of the way of screenshots."""
        self.move(gx, gy)
        self.x.run("xdotool", "click", "1")
        if then_aside:
            self.move(*then_aside)

    def ended_within(self, seconds):
        pidfd = os.pidfd_open(self.process.pid)
        try:
            watch = select.poll()
            watch.register(pidfd, select.POLLIN)
            return bool(watch.poll(max(0.0, seconds) * 1000))
        finally:
            os.close(pidfd)

    def wait_exit(self, timeout=EXIT_TIMEOUT_S, stacks_after=None):
        """The exit code. A game still running `stacks_after` seconds on (by default: at the
        timeout) has its threads' stacks printed; one still running at the timeout fails."""
        stacks_after = timeout if stacks_after is None else stacks_after
        if not self.ended_within(stacks_after):
            self.print_stacks(f"the game still runs {stacks_after} s after its end")
            if not self.ended_within(timeout - stacks_after):
                raise AssertionError(f"the program did not end in {timeout} s")
        return self.process.wait()

    def print_stacks(self, why):
        taken = subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-ex",
                                "thread apply all bt"], capture_output=True, text=True,
                               timeout=120)
        print(f"\n{why}; its threads:\n{taken.stdout}{taken.stderr}", file=sys.stderr, flush=True)

    def output(self):
        """What the program wrote: (standard output, standard error)."""
        self.stdout.seek(0)
        self.stderr.seek(0)
        return self.stdout.read().decode(), self.stderr.read().decode()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stdout.close()
        self.stderr.close()
        if hasattr(self, "config"):
            self.config.cleanup()


def wait_until(condition, what, timeout=60.0):
    """`what` names what is awaited; a callable gives the name only on failure."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(0.1)


def start_game(test, binary, **options):
    """A private X server and the game in it, both ended when the test case is done."""
    xserver = XServer()
    test.addCleanup(xserver.close)
    game = Game(binary, xserver, **options)
    test.addCleanup(game.kill)
    return xserver, game


def replay_images(replay_binary, script_text, shots):
    """Frames of the headless host for a script: {name: picture}, each a PNG of colour indices
    whose palette is the game's."""
    with tempfile.TemporaryDirectory() as out:
        script = os.path.join(out, "script.txt")
        with open(script, "w") as f:
            f.write(script_text)
        subprocess.run([replay_binary, script, out], check=True, capture_output=True)
        pictures = {name: Image.open(os.path.join(out, name)) for name in shots}
        for picture in pictures.values():
            picture.load()
        return pictures


def replay(replay_binary, script_text, shots):
    """Frames of the headless host for a script: {name: indices}."""
    return {name: np.asarray(picture)
            for name, picture in replay_images(replay_binary, script_text, shots).items()}


STAR_AREA = (slice(30, 450), slice(13, 613))


def differences_outside_stars(real, expected, pointer=None):
    """Pixels that differ where no star can fall, and the count of stars the real screen shows
    where the expected frame is black."""
    differ = real != expected
    if pointer is not None:
        px, py = pointer
        differ[py:py + 20, px:px + 14] = False
    stars = np.zeros_like(differ)
    stars[STAR_AREA] = True
    fixed_differences = np.argwhere(differ & ~stars)
    star_pixels = differ & stars & (real > 0) & (expected == 0)
    swapped = differ & stars & ~((real > 0) & (expected == 0)) & ~((real == 0) & (expected > 0))
    return fixed_differences, int(star_pixels.sum()), np.argwhere(swapped & (real <= 0))


def close_window(xserver, window):
    """What the window's close button does: WM_DELETE_WINDOW sent to the window."""
    d = xdisplay.Display(xserver.display)
    target = d.create_resource_object("window", int(window))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=target, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    target.send_event(event, event_mask=X.NoEventMask)
    # A round trip before the connection ends: the X server may drop a request that arrives
    # together with the end of its connection.
    d.sync()
    d.close()


def same_text(real, expected, region, colours=(10, 14)):
    """Whether a region shows the expected text (pixels of those colours). Stars may lie between
    the glyphs, so pixels of a text colour beyond the expected ones only count when they are many:
    a text that differs lacks pixels of the expected glyphs or adds whole strokes."""
    a, b = real[region], expected[region]
    glyphs = np.isin(b, colours)
    extra = np.isin(a, colours) & ~glyphs
    return bool(np.array_equal(a[glyphs], b[glyphs])) and int(extra.sum()) <= 12


# No wait of the game is longer than the 600 ms of its longest tone: a screen unchanged for this
# long is one the game rests on, waiting for input.
REST_SECONDS = 1.2
# The pointer aside at (636, 476): its arrow covers only the screen's corner below and right.
ARROW = (slice(476, None), slice(636, None))


def pointer_shown(screen):
    """Whether the arrow shows with the pointer aside at (636, 476). The game shows it wherever it
    waits for input and hides it while it carries out a command (a pull with its count-up, the
    about box's scroll), so its showing again tells that a command is done."""
    return bool((screen[ARROW] == 15).any())


def without_arrow(screen):
    out = np.array(screen, dtype=np.int16)
    out[ARROW] = -2
    return out


def rest(game, predicate, what, timeout=60.0):
    """The screen once it shows what is wanted and stays unchanged over two looks REST_SECONDS
    apart each (one look could fall on a machine too busy to run the game meanwhile)."""
    deadline = time.monotonic() + timeout
    earlier = without_arrow(game.wait_for(predicate, timeout=timeout, what=what))
    still = 0
    while still < 2:
        time.sleep(REST_SECONDS)
        now = without_arrow(game.screen())
        still = still + 1 if np.array_equal(now, earlier) and predicate(now) else 0
        if still < 2 and time.monotonic() > deadline:
            raise AssertionError(f"{what} never came to rest")
        earlier = now
    return earlier


def replay_recording(replay_binary, recording, folder):
    """The headless host's resting frames (in time order, the arrow's corner blanked), its tones
    as (hz, ms) and what it said, for a recording."""
    out = os.path.join(folder, "replay")
    os.makedirs(out, exist_ok=True)
    done = subprocess.run([replay_binary, "--idle", recording, out], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    names = sorted((n for n in os.listdir(out) if n.startswith("idle-")),
                   key=lambda n: int(n[5:-4]))
    frames = [without_arrow(np.asarray(Image.open(os.path.join(out, n)))) for n in names]
    with open(os.path.join(out, "tones.txt")) as f:
        changes = [line.split() for line in f]
    tones = [(int(hz), float(end) - float(start))
             for (start, hz), (end, _) in zip(changes, changes[1:]) if int(hz) > 0]
    return frames, tones, done.stdout


def time_to_exit(game, end, patience_s=10.0):
    """Seconds from the end being sent to the process having exited, and the exit code. A game
    still running 2 s on has its threads' stacks printed."""
    started = time.monotonic()
    end(game)
    code = game.wait_exit(timeout=patience_s, stacks_after=2)
    return time.monotonic() - started, code


def stdout_full():
    """As `descriptors` of a Game: the program's standard output on /dev/full, where every write
    fails."""
    full = os.open("/dev/full", os.O_WRONLY)
    os.dup2(full, 1)
    os.close(full)


# Frozen at this time of day, every Randomize seeds the same numbers: the pull stops on club,
# heart, club, club, three alike, which pays 5 times the bet (found by trying times of day with the
# real program).
WINNING_TIME = "2024-01-01 00:00:03"
WINNING_MULTIPLIER = 5


def frozen_clock(time_of_day):
    """Environment that freezes the program's time of day (its monotonic clock stays real)."""
    found = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")
    assert found, "libfaketime is missing: scripts/install-deps --tests installs it"
    return {"LD_PRELOAD": found[0], "FAKETIME": time_of_day, "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


def screen_format(replay_binary):
    """The game's screen as its own code has it: its 16 colours (0xRRGGBB) and its size, from a
    frame of the headless host (which writes the screen's palette into every PNG)."""
    frame = replay_images(replay_binary, "at 100 shot frame.png\n", ["frame.png"])["frame.png"]
    rgb = frame.getpalette()[:48]
    colours = [(r << 16) | (g << 8) | b for r, g, b in zip(rgb[0::3], rgb[1::3], rgb[2::3])]
    assert len(set(colours)) == 16, f"the headless frame's palette: {colours}"
    return colours, frame.width, frame.height


PALETTE, WIDTH, HEIGHT = screen_format(os.environ["CORVANE_REPLAY"])
