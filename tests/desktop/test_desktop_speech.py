"""The game by ear: with --speak the real program says what the screen shows through a private
speech-dispatcher, whose output module writes down every text it is given. A whole game played by
keys is told in order, and its recording replays the same, told the same; a status still being
said is cut off by the next telling, news never is; Ctrl+T turns the speech on and off without the game seeing the key, and the
choice is remembered; with no speech server the game says so once and plays on, and one that never
answers holds up neither the game nor its quit."""

import os
import re
import socket
import tempfile
import unittest

import desktop
from desktop import replay_recording
from speech_server import SpeechServer
from screens import title_box_shown

BINARY = os.environ["CORVANE_BINARY"]
REPLAY = os.environ["CORVANE_REPLAY"]
PULL_TIMEOUT_S = 60.0  # a pull and its count-up take 10 s or so; room for a busy machine

QUIT_DIALOG = "Unwise Choise. Are you sure you want to quit this program ? Quit. Cancel."
FAREWELL = "Thanks for trying this program. - tesmor."
ABOUT_BOX = ("Programmer. Dastremoyle. Homepage URL. http://example.org/~dastremoyle/. "
             "Email Address. dastremoyle@example.org.")


class Speech(unittest.TestCase):
    def setUp(self):
        self.speech = SpeechServer()
        self.addCleanup(self.speech.close)
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)

    def start(self, *args, env=None):
        game = desktop.Game(BINARY, self.x, args=args, extra_env=dict(self.speech.env, **(env or {})))
        self.addCleanup(game.kill)
        return game

    def hear(self, expected, timeout=desktop.SCREEN_TIMEOUT_S):
        """Waits until the server has been given `expected` texts in all; they must be these."""
        desktop.wait_until(lambda: len(self.speech.said()) >= len(expected),
                           lambda: f"{expected[len(self.speech.said()):]} (said: "
                                   f"{self.speech.said()})", timeout)
        self.assertEqual(self.speech.said(), expected)

    def test_a_whole_game_by_keys_is_told_in_order_and_its_recording_replays_the_same(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        recording = os.path.join(folder.name, "run.txt")
        game = self.start("--speak", "--record", recording)
        told = ["Corvane Version 3."]
        self.hear(told)
        for key, texts in [("a", ["Programmer : Dastremoyle. Language   : C++20."]),
                           ("x", ["You have 5000 in hand."]),
                           ("1", ["You have 4999 in hand. 1 coin(s) inserted."]),
                           ("space", ["Slot pulled."])]:
            game.key(key)
            told += texts
            self.hear(told)
        # The win as the reels stop, then the purse once its count-up has settled.
        desktop.wait_until(lambda: len(self.speech.said()) > len(told), "the win", PULL_TIMEOUT_S)
        win = re.fullmatch(r"Win (\d+) coin\(s\)\.", self.speech.said()[len(told)])
        self.assertIsNotNone(win, self.speech.said())
        told.append(win.group(0))
        purse = f"You have {4999 + int(win.group(1))} in hand."
        if win.group(1) != "0":
            told.append(purse)
        self.hear(told, PULL_TIMEOUT_S)
        # The cancelled dialog tells nothing more; opened again, it is told again.
        for key, texts in [("F1", [ABOUT_BOX]), ("Return", [purse]), ("Escape", [QUIT_DIALOG]),
                           ("n", []), ("Escape", [QUIT_DIALOG]), ("y", [FAREWELL])]:
            game.key(key)
            told += texts
            self.hear(told)
        game.key("space")
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(self.speech.said(), told)
        self.assertEqual(game.output(), ("", ""))
        # Speech takes no part in the game: the headless host, replaying the recording, tells the
        # same (the same win), at the game clock's times.
        _, _, said = replay_recording(REPLAY, recording, folder.name)
        self.assertRegex(said, "the game ended with exit code 0")
        with open(os.path.join(folder.name, "replay", "told.txt")) as f:
            self.assertEqual([line.split(" ", 1)[1] for line in f.read().splitlines()], told)

    def test_ctrl_t_turns_the_speech_on_and_off_unseen_by_the_game_and_is_remembered(self):
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        game = self.start(env={"XDG_CONFIG_HOME": config.name})
        game.wait_for(title_box_shown)
        told = []
        for texts in (["Speech on."], ["Speech off."], ["Speech on."]):
            game.key("ctrl+t")
            told += texts
            self.hear(told)
        game.wait_for(title_box_shown, what="the title box, which any key of the game ends")
        game.key("space")
        told.append("You have 5000 in hand.")
        self.hear(told)
        game.key("Escape", "y")
        told += [QUIT_DIALOG, FAREWELL]
        self.hear(told)
        game.key("space")
        self.assertEqual(game.wait_exit(), 0)
        with open(os.path.join(config.name, "corvane", "window.conf")) as f:
            self.assertIn("\nspeak yes\n", f.read())
        again = self.start(env={"XDG_CONFIG_HOME": config.name})
        self.hear(told + ["Corvane Version 3."])
        again.key("space")
        told += ["Corvane Version 3.", "You have 5000 in hand."]
        # A status still unsaid when the next telling comes is cut off: the player waits for it.
        self.hear(told)
        again.key("Escape", "y")
        self.hear(told + [QUIT_DIALOG, FAREWELL])
        again.key("space")
        self.assertEqual(again.wait_exit(), 0)

    def test_a_status_is_cut_off_by_the_next_telling_and_news_never_is(self):
        slow = SpeechServer(speaking_s=1.5)
        self.addCleanup(slow.close)
        game = desktop.Game(BINARY, self.x, args=("--speak",), extra_env=slow.env)
        self.addCleanup(game.kill)
        said = lambda *texts: lambda: slow.said() == list(texts)
        desktop.wait_until(said("Corvane Version 3.", "(end)"), slow.said)
        game.key("space")
        desktop.wait_until(said("Corvane Version 3.", "(end)", "You have 5000 in hand."), slow.said)
        # A pull with no coin: its warning cuts the purse off; the bet made while the warning is
        # said waits for its end.
        game.key("space")
        desktop.wait_until(lambda: len(slow.said()) >= 4, slow.said)
        game.key("1")
        bet = "You have 4999 in hand. 1 coin(s) inserted."
        desktop.wait_until(said("Corvane Version 3.", "(end)", "You have 5000 in hand.",
                                "No coin(s) inserted.", "(end)", bet, "(end)"), slow.said)

    def test_with_no_speech_server_one_line_says_so_and_the_game_plays_on(self):
        missing = os.path.join(self.speech.folder, "missing", "speechd.sock")
        game = self.start("--speak", env={"SPEECHD_ADDRESS": f"unix_socket:{missing}"})
        game.wait_for(title_box_shown)
        desktop.wait_until(lambda: "speech is off" in game.output()[1], "the line saying so")
        game.key("space", "Escape", "y", "space")
        self.assertEqual(game.wait_exit(), 0)
        lines = game.output()[1].splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("corvane: speech is off: no speech server answers"),
                        lines)
        self.assertEqual(self.speech.said(), [])

    def test_a_speech_server_that_never_answers_holds_up_neither_the_game_nor_its_quit(self):
        path = os.path.join(self.speech.folder, "silent.sock")
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(silent.close)
        silent.bind(path)
        silent.listen(8)  # takes the connection, then never says a word
        game = self.start("--speak", env={"SPEECHD_ADDRESS": f"unix_socket:{path}"})
        game.wait_for(title_box_shown)
        game.key("space", "Escape", "y", "space")
        self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
