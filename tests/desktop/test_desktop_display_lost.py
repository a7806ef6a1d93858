"""The display going away or hanging under the real program: the X server killed on the title, at
rest, mid-spin and in the quit dialog ends the game with one line of its own and exit code 1 (and,
in a sanitizer build, with no fault found on the way out); with the X server stopped, or with a
display that takes the connection and never answers, SIGTERM, SIGINT and Ctrl+C in its terminal
still end it; a second SIGTERM on the way out changes nothing."""

import fcntl
import os
import pty
import signal
import socket
import termios
import time
import unittest

import desktop
from desktop import time_to_exit
from screens import FRAMES_SCRIPT, POINTER_ASIDE, Screens

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
# libdbus keeps a buffer to the end of the process, found in any run that exits.
LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "leak-suppressions.txt")
SANITIZERS = {"LSAN_OPTIONS": f"suppressions={LEAKS}:print_suppressions=0"}
ROUNDS = 3  # an exit racing the audio thread may be lucky once
LOST = "corvane: lost the display {display}\n"
NO_ANSWER = "corvane: the display does not answer; ending without it\n"


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_at_rest(game, timeout=30.0):
    """Until the program has used no processor time for half a second: it waits for input."""
    deadline = time.monotonic() + timeout
    before = cpu_ticks(game.process.pid)
    while True:
        time.sleep(0.5)
        now = cpu_ticks(game.process.pid)
        if now == before:
            return
        if time.monotonic() > deadline:
            raise AssertionError("the program never came to rest")
        before = now


class Terminal:
    """A terminal of the program's own, where Ctrl+C is typed as a player types it."""

    def __init__(self):
        self.master, self.slave = pty.openpty()

    @staticmethod
    def take_as_controlling_terminal():
        """In the child: its standard input, the terminal's end, becomes its controlling one."""
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    def close(self):
        os.close(self.master)
        os.close(self.slave)


def sigterm(process, terminal):
    process.send_signal(signal.SIGTERM)


def sigint(process, terminal):
    process.send_signal(signal.SIGINT)


def ctrl_c(process, terminal):
    os.write(terminal.master, b"\x03")


ENDS = [("SIGTERM", sigterm), ("SIGINT", sigint), ("Ctrl+C", ctrl_c)]


class SilentDisplay:
    """An X display that takes the connection and never says a word: DISPLAY 127.0.0.1:N."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        for number in range(100, 200):
            try:
                self.listener.bind(("127.0.0.1", 6000 + number))
                break
            except OSError:
                continue
        else:
            raise RuntimeError("no free X display port")
        self.listener.listen(4)
        self.display = f"127.0.0.1:{number}"
        self.connections = []

    def wait_connected(self, timeout=30.0):
        self.listener.settimeout(timeout)
        self.connections.append(self.listener.accept()[0])

    def close(self):
        for connection in self.connections:
            connection.close()
        self.listener.close()


class Run(desktop.Game):
    """The program started in a terminal of its own, against a display that may never answer: no
    window is waited for."""

    def __init__(self, test, env, xserver=None):  # Game.__init__ would wait for a window
        self.terminal = Terminal()
        test.addCleanup(self.terminal.close)
        self.start(BINARY, xserver, env, Terminal.take_as_controlling_terminal,
                   stdin=self.terminal.slave)
        test.addCleanup(self.kill)


class DisplayLost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screens = Screens(desktop.replay(REPLAY, FRAMES_SCRIPT, ["bet10.png", "spin.png"]))

    def start(self):
        xserver, game = desktop.start_game(self, BINARY, extra_env=SANITIZERS)
        game.move(*POINTER_ASIDE)
        return xserver, game

    def test_the_x_server_killed_on_every_screen_ends_the_game_with_one_line(self):
        def at_rest(game):
            self.screens.main(game)
            wait_at_rest(game)
        screens = [("title", self.screens.title), ("at rest", at_rest),
                   ("mid-spin", self.screens.bet_ten_pulled),
                   ("quit dialog", self.screens.quit_dialog)]
        figures = []
        for screen, reach in screens:
            for round_number in range(ROUNDS):
                with self.subTest(screen=screen, round=round_number):
                    xserver, game = self.start()
                    reach(game)
                    elapsed, code = time_to_exit(game, lambda g: xserver.process.kill())
                    figures.append(f"{screen:>12} round {round_number}: {1000 * elapsed:6.1f} ms")
                    self.assertEqual(code, 1)
                    self.assertEqual(game.output(), ("", LOST.format(display=xserver.display)))
        print("\nfrom the X server killed to the program gone:\n" + "\n".join(figures))


class SecondSignal(unittest.TestCase):
    def test_a_second_signal_on_the_way_out_changes_nothing(self):
        # A desktop that insists: the second comes while the first is being carried out (or after
        # the game has gone, which is no test: the rounds give it every chance to come in time;
        # a sanitizer build takes longest on its way out).
        for after_s in (0.0, 0.01, 0.05):
            with self.subTest(after_s=after_s):
                _, game = desktop.start_game(self, BINARY, extra_env=SANITIZERS)
                wait_at_rest(game)
                os.kill(game.process.pid, signal.SIGTERM)
                time.sleep(after_s)
                os.kill(game.process.pid, signal.SIGTERM)  # not reaped yet: still its pid
                self.assertEqual(game.wait_exit(), 0)
                self.assertEqual(game.output(), ("", ""))
                self.doCleanups()


class DisplayHung(unittest.TestCase):
    def stopped_x_server(self):
        xserver = desktop.XServer()
        self.addCleanup(xserver.close)
        env = dict(xserver.env, SDL_AUDIODRIVER="dummy", **SANITIZERS)
        run = Run(self, env, xserver)
        run.find_window()
        xserver.process.send_signal(signal.SIGSTOP)
        self.addCleanup(xserver.process.send_signal, signal.SIGCONT)
        return run

    def silent_display(self):
        silent = SilentDisplay()
        self.addCleanup(silent.close)
        env = dict(os.environ, DISPLAY=silent.display, SDL_AUDIODRIVER="dummy", **SANITIZERS)
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        run = Run(self, env)
        silent.wait_connected()
        return run

    def test_every_end_still_ends_a_game_whose_display_hangs(self):
        displays = [("X server stopped", self.stopped_x_server),
                    ("display never answers", self.silent_display)]
        figures = []
        for hung, start in displays:
            for name, how in ENDS:
                with self.subTest(display=hung, end=name):
                    run = start()
                    elapsed, code = time_to_exit(run, lambda r: how(r.process, r.terminal))
                    figures.append(f"{hung:>22} {name:>8}: {1000 * elapsed:6.1f} ms")
                    self.assertEqual(code, 1)
                    self.assertEqual(run.output(), ("", NO_ANSWER))
                    self.doCleanups()
        print("\nfrom the end sent to the program gone:\n" + "\n".join(figures))


if __name__ == "__main__":
    unittest.main()
