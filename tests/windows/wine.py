"""The Windows build under Debian's Wine, driven as tests/desktop drives the Linux one: one private
X server and one private Wine prefix for the whole test run, made here without a prompt or a
download (no Mono, no Gecko), and a Wine server kept running between the cases, so that Wine's own
start-up is paid once."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import desktop  # noqa: E402

BUILD = os.environ["CORVANE_WINDOWS_BUILD"]
EXE = os.path.join(BUILD, "corvane.exe")
REPLAY = os.environ["CORVANE_REPLAY"]
# The first start in a new prefix takes about 6 s on a quiet machine.
PREFIX_TIMEOUT_S = 180


def windows_path(path):
    """A path of this machine as the Windows program names it: Wine's drive Z: is /."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    """A private X server, a private prefix and a Wine server that outlives each program."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="corvane-wine-")
        self.x = desktop.XServer()
        # A home of its own: Wine links the prefix's Pictures and other folders to the home's.
        home = os.path.join(self.folder, "home")
        # A runtime folder of its own too: Wine's sound driver would otherwise leave a
        # /tmp/pulse-* folder behind for every start. A UTF-8 locale: Wine reads the programs'
        # arguments and names the files in it.
        runtime = os.path.join(self.folder, "runtime")
        self.env = dict(self.x.env, HOME=home, WINEPREFIX=os.path.join(self.folder, "prefix"),
                        XDG_RUNTIME_DIR=runtime, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64", LC_ALL="C.UTF-8")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            self.env.pop(name, None)
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        os.mkdir(self.env["WINEPREFIX"])
        try:
            # It leaves for the background with the descriptors it was given: not the pipes of run.
            subprocess.run(["wineserver", "--persistent"], env=self.env, check=True, timeout=60,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            self.run("wineboot", "--init", timeout=PREFIX_TIMEOUT_S)
        except BaseException:
            self.close()
            raise

    def run(self, *args, timeout=120, check=True):
        """A Wine program to its end. Its output goes through files: the Wine processes it may
        start (services, explorer) keep running with the descriptors they were given."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            done.stdout, done.stderr = out.read().decode(errors="replace"), err.read().decode(
                errors="replace")
        if check:
            done.check_returncode()
        return done

    def user_folder(self, *parts):
        """A folder of the prefix's user, e.g. ("AppData", "Local")."""
        users = os.path.join(self.env["WINEPREFIX"], "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"]
        return os.path.join(users, names[0], *parts)

    def close(self):
        # The server's own folder is named for the prefix's device and inode; it keeps its lock
        # file when the server has gone.
        prefix = os.stat(self.env["WINEPREFIX"])
        server = f"/tmp/.wine-{os.getuid()}/server-{prefix.st_dev:x}-{prefix.st_ino:x}"
        subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
        subprocess.run(["wineserver", "--wait"], env=self.env, capture_output=True, timeout=60)
        self.x.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(server, ignore_errors=True)


class Game(desktop.Game):
    """The Windows program under Wine, its window found and read as the Linux one's."""

    def __init__(self, wine, exe=EXE, audio="dummy", extra_env=None, args=()):
        env = dict(wine.env, SDL_AUDIODRIVER=audio)
        env.update(extra_env or {})
        self.start("wine", wine.x, env, args=[exe, *args])
        try:
            self.window = self.find_window()
        except BaseException:
            self.kill()
            raise
