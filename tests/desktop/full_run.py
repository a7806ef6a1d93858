"""Whole runs of the real program, from launch to exit code 0, as one table of steps through every
screen a player meets: by keys only or by clicks only, on any desktop whose test gives it a
display and a game."""

from dataclasses import dataclass
from typing import Callable, Optional

import numpy as np

import desktop
from screens import (BUTTONS, CLOSE_BOX, DIALOG_CANCEL, DIALOG_QUIT, MESSAGE, POINTER_ASIDE,
                     about_box_resting, credits_shown, farewell_shown, machine_redrawn,
                     main_screen_shown, quit_dialog_gone, quit_dialog_shown, title_box_shown)

ANYWHERE = (300, 220)  # a click on no control, which ends the waits of the title and farewell
PULL_TIMEOUT_S = 60.0  # a pull and its count-up take 10 s or so; room for a busy machine


@dataclass(frozen=True)
class Step:
    name: str  # what the screen shows once the step is done
    key: str  # the key a player types for it, by its X name
    click: tuple  # or where a player clicks for it, in game pixels
    shown: Optional[Callable] = None  # tells the step's screen; None when the next step needs none
    new_message: bool = False  # the message line then reads otherwise than before the step
    # The step is a command that keeps the game busy for seconds: it is done when the arrow
    # shows again.
    busy: bool = False


# A click made while the game is busy is lost, as the game has it, while a key waits in the queue:
# the clicks wait for the arrow, which the game shows wherever it waits for input.
STEPS = [
    Step("the credits", "a", ANYWHERE, credits_shown),
    Step("the main screen", "x", ANYWHERE, main_screen_shown),
    Step("a bet of one coin", "1", BUTTONS["Bet 1"], new_message=True),
    Step("the win message", "space", BUTTONS["Pull Slot"], new_message=True, busy=True),
    Step("the about box", "semicolon", BUTTONS["Credit"], about_box_resting),
    Step("the machine after the about box", "Return", (300, 200), machine_redrawn),
    Step("the quit dialog", "Escape", CLOSE_BOX, quit_dialog_shown),
    Step("the cancel's wipe", "n", DIALOG_CANCEL, quit_dialog_gone),
    Step("the quit dialog again", "Escape", CLOSE_BOX, quit_dialog_shown),
    Step("the farewell screen", "y", DIALOG_QUIT, farewell_shown),
    Step("the end of the run", "space", ANYWHERE),
]


class WholeRuns:
    """The two whole runs, for a test case whose setUp gives it `x` (the display) and `game`."""

    def play(self, by_key):
        self.game.move(*POINTER_ASIDE)
        self.game.wait_for(title_box_shown, what="the title box")
        for step in STEPS:
            before = self.game.screen()[MESSAGE] if step.new_message else None
            if by_key:
                self.game.key(step.key)
            else:
                self.game.wait_for(desktop.pointer_shown, what=f"the arrow before {step.name}")
                self.game.click(*step.click)
            if step.new_message:
                self.game.wait_for(lambda s: not np.array_equal(s[MESSAGE], before), what=step.name)
            if step.busy:
                # The arrow was hidden before the message changed: it shows again once the
                # command is done.
                self.game.wait_for(desktop.pointer_shown, timeout=PULL_TIMEOUT_S, what=step.name)
            if step.shown:
                self.game.wait_for(step.shown, what=step.name)
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertEqual(self.game.output()[0], "", "a normal run writes nothing")

    def test_keys_only(self):
        self.play(by_key=True)

    def test_clicks_only(self):
        self.play(by_key=False)
