"""A Wayland desktop for the real program: weston nested in a private X server (its X11 backend,
drawn by pixman), with a runtime folder of its own. Input reaches weston through its X window as a
player's would, and the screen is read back from the X server's root window."""

import os
import shutil
import subprocess
import tempfile

import numpy as np

import desktop

SOCKET = "wayland-corvane"
# A colour the game never shows: weston's desktop behind the window.
BACKGROUND = (0x20, 0x40, 0x60)
WESTON_INI = f"""[core]
idle-time=0
[shell]
background-image=none
background-color=0xff{BACKGROUND[0]:02x}{BACKGROUND[1]:02x}{BACKGROUND[2]:02x}
panel-position=none
"""


class Weston:
    """weston in its own X server, one output of `scale`; `xwayland` also starts its X server
    for X11 programs."""

    def __init__(self, width=1024, height=768, scale=1, xwayland=False):
        self.scale = scale
        self.x = desktop.XServer(width * scale, height * scale)
        self.runtime = tempfile.mkdtemp(prefix="corvane-weston-")
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        self.log_path = os.path.join(self.runtime, "weston.log")
        command = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
                   f"--config={config}", f"--width={width}", f"--height={height}",
                   f"--scale={scale}", f"--log={self.log_path}"]
        if xwayland:
            command.append("--xwayland")
        self.env = dict(self.x.env, XDG_RUNTIME_DIR=self.runtime)
        self.process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            desktop.wait_until(self.desktop_drawn, "weston's desktop")
        except BaseException:
            self.close()
            raise

    def run(self, *args, check=True):
        return self.x.run(*args, check=check)

    def desktop_drawn(self):
        if self.process.poll() is not None:
            raise AssertionError(f"weston ended with code {self.process.returncode}: {self.log()}")
        return tuple(self.x.picture()[-1, -1]) == BACKGROUND  # a corner the pointer is not on

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def xwayland_display(self):
        """The display weston's X server listens on (it starts on the first X client)."""
        found = []

        def listening():
            found[:] = [line.split()[-1] for line in self.log().splitlines()
                        if "xserver listening on display" in line]
            return bool(found)
        desktop.wait_until(listening, "weston's X server")
        return found[0]

    def game_env(self, xwayland=False):
        env = dict(self.env, SDL_VIDEODRIVER="x11" if xwayland else "wayland")
        if xwayland:
            env["DISPLAY"] = self.xwayland_display()
        else:
            env["WAYLAND_DISPLAY"] = SOCKET
            env.pop("DISPLAY")
        return env

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.x.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


class HeadlessWeston:
    """weston with neither a screen nor a seat (its headless backend): no keyboard, no pointer."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="corvane-weston-")
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
             f"--log={os.path.join(self.runtime, 'weston.log')}"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        try:
            desktop.wait_until(lambda: os.path.exists(os.path.join(self.runtime, SOCKET)), "weston's socket")
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        shutil.rmtree(self.runtime, ignore_errors=True)


class Game(desktop.Game):
    """The real program in a window of weston's, found by its picture: the largest block of the
    game's colours on the desktop (the frame, its shadow and the desktop are none of them)."""

    def __init__(self, binary, weston, xwayland=False, audio="dummy"):
        self.weston = weston
        self.content = None
        self.start(binary, weston.x, dict(weston.game_env(xwayland), SDL_AUDIODRIVER=audio))
        try:
            desktop.wait_until(self.found, "the game's window")
        except BaseException:
            self.kill()
            raise
        # Keys go where weston's keyboard focus is: to the window it gave it to when it mapped.
        weston.run("xdotool", "mousemove", "0", "0")

    def found(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended with code {self.process.returncode}")
        self.content = game_area(self.x.picture())
        return self.content is not None

    def raw_screen(self):
        """The window's pixels as the desktop shows them, unsampled."""
        x, y, w, h = self.geometry()
        return self.x.picture()[y:y + h, x:x + w]

    def geometry(self):
        return self.content

    def key(self, *names):
        self.weston.run("xdotool", "key", *names)


def game_area(picture):
    """(x, y, width, height) of the block of the game's colours at a whole scale of 640 x 480, or
    None while there is none. Frames draw their title bars above the window, some in the game's
    white and black: the block is found by its columns, then from its bottom up."""
    ours = desktop.to_indices(picture) >= 0
    columns = longest_run(ours.sum(axis=0) >= desktop.HEIGHT)
    scale = (columns.stop - columns.start) // desktop.WIDTH
    if scale == 0 or columns.stop - columns.start != desktop.WIDTH * scale:
        return None
    rows = longest_run(ours[:, columns].mean(axis=1) >= 0.9)
    if rows.stop - rows.start < desktop.HEIGHT * scale:
        return None
    return columns.start, rows.stop - desktop.HEIGHT * scale, desktop.WIDTH * scale, \
        desktop.HEIGHT * scale


def longest_run(flags):
    """The longest stretch of True as a slice (empty when there is none)."""
    edges = np.flatnonzero(np.diff(np.concatenate([[0], flags.astype(np.int8), [0]])))
    if len(edges) == 0:
        return slice(0, 0)
    starts, stops = edges[::2], edges[1::2]
    k = int(np.argmax(stops - starts))
    return slice(int(starts[k]), int(stops[k]))


def start_game(test, binary, scale=1, xwayland=False, **options):
    """weston and the game in it, both ended when the test case is done."""
    weston = Weston(scale=scale, xwayland=xwayland)
    test.addCleanup(weston.close)
    game = Game(binary, weston, xwayland=xwayland, **options)
    test.addCleanup(game.kill)
    return weston, game
