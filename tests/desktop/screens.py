"""The game's screens as the desktop tests tell them: where a player clicks, the regions the tests
read, what tells each screen, the headless host's scripts the real screens are compared with, and
a fresh game brought to each screen a run can be ended on."""

import numpy as np

import desktop

POINTER_ASIDE = (636, 476)  # the arrow then covers only the last few pixels of the screen

# The headless frames are drawn without a starfield: all 2000 stars fall on the one pixel (13, 30),
# so what the real screen shows beyond them can only be its stars.
NO_STARS = "random " + " ".join(["0"] * 6000) + "\n"
MAIN_SCRIPT = NO_STARS + """
at 1000 key 32
at 3900 shot main.png
at 4000 key '2'
at 6000 shot bet10.png
at 7000 key 'r'
""" + "".join(f"at {8000 + 1000 * n} key '1'\nat {8500 + 1000 * n} shot bet1x{n}.png\n"
              for n in range(1, 11))


def title_box_shown(screen):
    return screen[160, 300] == 7 and screen[149, 179] == 15


def main_screen_shown(screen):
    return screen[300, 205] == 7 and screen[135, 300] == 7 and screen[459, 15] == 7


def credits_shown(screen):
    return (screen[160, 300] == 7 and (screen[210:218, 210:402] == 0).any()
            and not (screen[220:228, 247:383] == 0).any() and screen[200, 179] == 15)


def about_box_resting(screen):
    # "Programmer" (yellow) at y 150 and the e-mail address (green) at y 290, where the scroll's
    # last step leaves them; a star of those colours is a single pixel, a line of text is many.
    return (int((screen[150:158, 288:368] == 14).sum()) > 60
            and int((screen[290:298, 232:416] == 10).sum()) > 60)


DIALOG_STRIP = (slice(152, 167), slice(405, 431))  # blue in the dialog, outside the machine


def quit_dialog_shown(screen):
    return (screen[DIALOG_STRIP] == 1).all() and screen[250, 190] == 7


def quit_dialog_gone(screen):
    # Black with a few of the wipe's dots.
    return (screen[DIALOG_STRIP] == 0).mean() > 0.9 and screen[140, 300] == 7


def farewell_shown(screen):
    return screen[160, 300] == 7 and screen[15, 300] == 0 and screen[465, 30] == 0


# Centres of what a player clicks, in game pixels.
BUTTONS = {"Credit": (46, 469), "Bet 1": (123, 469), "Bet 10": (204, 469), "Pull Slot": (557, 469)}
CLOSE_BOX = (610, 18)
DIALOG_QUIT, DIALOG_CANCEL = (252, 284), (382, 284)
PURSE = (slice(350, 358), slice(220, 420))
MESSAGE = (slice(298, 312), slice(215, 391))
REELS = (slice(201, 220), slice(251, 350))  # the reel window's inside


def machine_redrawn(screen):
    # The about box's panel covers the machine body; DrawMachine paints it grey again.
    return screen[300, 205] == 7


def assert_screen_matches(test, screen, expected):
    """The real screen as the headless frame, but for its stars and the arrow aside."""
    fixed, stars, wrong = desktop.differences_outside_stars(screen, expected, POINTER_ASIDE)
    test.assertEqual(len(fixed), 0, f"pixels differ outside the starfield: {fixed[:10]}")
    test.assertEqual(len(wrong), 0, f"starfield pixels that are no star: {wrong[:10]}")
    test.assertLessEqual(stars, 2000)


# The headless frames: no stars (all of them on one pixel), and the pull stopping on club, heart,
# club, club, as the frozen clock of WINNING_TIME makes it stop.
PULL_AS_FROZEN = ["0"] * 96 + ["2", "0", "2", "2"]
FRAMES_SCRIPT = NO_STARS.rstrip("\n") + " " + " ".join(PULL_AS_FROZEN) + """
at 1000 key 32
at 4000 key '1'
at 4500 shot bet1.png
at 5000 key 'r'
at 6000 key '2'
at 6500 shot bet10.png
at 7000 key 32
at 7500 shot spin.png
""" + "at 30000 key '1'\n" * 15 + "at 35000 shot fifteen_bets.png\n"


class Screens:
    """Brings a fresh game to each screen a run can be ended on (the frames are the headless
    host's for the same keys)."""

    def __init__(self, frames):
        self.frames = frames

    def purse_as_in(self, screen, frame):
        return desktop.same_text(screen, self.frames[frame], PURSE)

    def wait_purse(self, game, frame):
        game.wait_for(lambda s: self.purse_as_in(s, frame), timeout=30,
                      what=f"the purse of {frame}")

    def message_as_in(self, screen, frame):
        return np.array_equal(screen[MESSAGE], self.frames[frame][MESSAGE])

    def wait_message(self, game, frame):
        game.wait_for(lambda s: self.message_as_in(s, frame), timeout=30,
                      what=f"the message of {frame}")

    def title(self, game):
        game.wait_for(title_box_shown, what="the title box")

    def main(self, game):
        self.title(game)
        game.key("space")
        game.wait_for(main_screen_shown, what="the main screen")

    def bet_ten_pulled(self, game):
        self.main(game)
        game.key("2")
        self.wait_purse(game, "bet10.png")
        game.key("space")
        self.wait_message(game, "spin.png")

    def mid_count_up(self, game):
        self.bet_ten_pulled(game)
        self.counting_up(game)

    def counting_up(self, game):
        game.wait_for(lambda s: not self.purse_as_in(s, "bet10.png"), timeout=30,
                      what="the count-up")

    def quit_dialog(self, game):
        self.main(game)
        game.key("Escape")
        game.wait_for(quit_dialog_shown, what="the quit dialog")

    def about_box(self, game):
        self.main(game)
        game.key("semicolon")
        game.wait_for(about_box_resting, what="the about box's wait")

    def farewell(self, game):
        self.quit_dialog(game)
        game.key("y")
        game.wait_for(farewell_shown, what="the farewell screen")

    def quit_from_main(self, game):
        """Through the quit dialog and the farewell to the end of the run: its exit code."""
        game.key("Escape")
        game.wait_for(quit_dialog_shown, what="the quit dialog")
        game.key("y")
        game.wait_for(farewell_shown, what="the farewell screen")
        game.key("space")
        return game.wait_exit()
