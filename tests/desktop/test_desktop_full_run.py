"""Whole runs of the real program under Xvfb, from launch to exit code 0: once with keys only, once
with clicks only, through every screen a player meets. Both runs follow one table of steps."""

import os
import unittest

import desktop
from full_run import WholeRuns

BINARY = os.environ["CORVANE_BINARY"]


class FullRun(WholeRuns, unittest.TestCase):
    def setUp(self):
        self.x, self.game = desktop.start_game(self, BINARY)


if __name__ == "__main__":
    unittest.main()
