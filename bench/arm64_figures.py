"""The arm64 build's figures of bench/run, for what a Raspberry Pi is asked: idle CPU on four
screens and the peak memory of the arm64 program under qemu-user (qemu's own memory in it), and
the CPU a pull takes and the peak memory with the window at 1x, 2x and 3x, where SDL's software
renderer scales every frame, for the arm64 program under qemu and for this machine's own build
beside it. Under qemu the program's time and memory are the emulator's: its idle figures carry
over.

Usage: arm64_figures.py NATIVE_BUILD_DIR ARM64_BUILD_DIR [IDLE_SECONDS]"""

import os
import stat
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
NATIVE = os.path.join(os.path.abspath(sys.argv[1]), "src", "corvane")
ARM64 = os.path.abspath(sys.argv[2])
IDLE_SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
sys.argv[1:] = [os.path.abspath(sys.argv[1])]
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
import desktop  # noqa: E402
from desktop_figures import (SCREENS, cpu_seconds, idle_shares, peak_resident_mb,  # noqa: E402
                             verdict)
from screens import main_screen_shown, title_box_shown  # noqa: E402

PULL_TIMEOUT_S = 300.0  # a pull under the emulator at 3x
# The X screens on which the window opens at each whole multiple of 640 x 480.
SCALES = {1: (800, 600), 2: (1600, 1200), 3: (2400, 1800)}
PULLS = 3


def emulated(folder):
    """A program that becomes qemu-aarch64 running the arm64 game, so the game's pid is its own."""
    path = os.path.join(folder, "corvane-arm64")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nexec qemu-aarch64 -L {ARM64}/deps/sysroot {ARM64}/cross/src/corvane "
                '"$@"\n')
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def pull_cost(binary, scale):
    """The CPU seconds of a pull of one coin (the reels' 25 frames, and the count-up of a win),
    the least of PULLS, with the window at `scale`; and the peak memory of the run."""
    width, height = SCALES[scale]
    with desktop.XServer(width, height) as x:
        game = desktop.Game(binary, x)
        try:
            game.move(636, 476)
            game.wait_for(title_box_shown, what="the title box")
            game.key("space")
            game.wait_for(main_screen_shown, what="the main screen")
            _, _, w, h = game.geometry()
            if (w, h) != (640 * scale, 480 * scale):
                raise AssertionError(f"the window is {w} x {h}, not {scale}x")
            costs = []
            for _ in range(PULLS):
                game.key("1")
                time.sleep(1)
                used = cpu_seconds(game.process.pid)
                game.key("space")
                game.wait_for(lambda s: not desktop.pointer_shown(s), what="the pull's start")
                game.wait_for(desktop.pointer_shown, timeout=PULL_TIMEOUT_S, what="the pull's end")
                costs.append(cpu_seconds(game.process.pid) - used)
            return min(costs), peak_resident_mb(game.process.pid)
        finally:
            game.kill()


def main():
    with tempfile.TemporaryDirectory() as folder:
        arm64 = emulated(folder)
        with desktop.XServer() as x:
            shares, peak_mb = idle_shares(arm64, x, IDLE_SECONDS)
        for name, _ in SCREENS:
            print(f"arm64 under qemu, idle CPU, {name + ':':18} {100 * shares[name]:6.3f}% of one "
                  f"core (goal under 0.2%: {verdict(shares[name] < 0.002)})")
        print(f"arm64 under qemu, resident memory, peak over that run: {peak_mb:.1f} MB "
              "(qemu's own included)")
        for what, binary in (("x86-64", NATIVE), ("arm64 under qemu", arm64)):
            runs = {scale: pull_cost(binary, scale) for scale in SCALES}
            print(f"{what}, CPU of a pull: " + ", ".join(
                f"{scale}x {1000 * cost:.0f} ms" for scale, (cost, _) in runs.items()) +
                f" (3x over 1x: {runs[3][0] / runs[1][0]:.2f} times); peak memory: " + ", ".join(
                f"{scale}x {peak:.1f} MB" for scale, (_, peak) in runs.items()))


if __name__ == "__main__":
    main()
