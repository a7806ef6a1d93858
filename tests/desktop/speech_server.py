"""A private speech-dispatcher for the real program: its own configuration, socket and logs in a
folder of its own, and one output module, speech-dispatcher's generic one, whose command appends
every text it is given to a file instead of speaking it."""

import os
import shutil
import subprocess
import tempfile

import desktop

START_S = 30.0

SERVER_CONFIG = """\
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""

# One text a line, whole: the module splits a text only at a delimiter followed by a space, and
# the game's texts hold no "|". Each text takes `speaking` to say; one said to its end is followed
# by a line "(end)" (the module stops the command of one cut off).
MODULE_CONFIG = """\
GenericExecuteSynth "echo '$DATA' >> {said}{speaking}"
GenericMaxChunkLength 100000
GenericDelimiters "|"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
"""


class SpeechServer:
    """As a context, the server runs for the block. `env` is what a client needs to reach it."""

    def __init__(self, speaking_s=0):
        self.folder = tempfile.mkdtemp(prefix="corvane-speech-")
        self.said_file = os.path.join(self.folder, "said.txt")
        config = os.path.join(self.folder, "config")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write(SERVER_CONFIG)
        with open(os.path.join(config, "modules", "recorder.conf"), "w") as f:
            speaking = f"; sleep {speaking_s}; echo '(end)' >> {self.said_file}" if speaking_s else ""
            f.write(MODULE_CONFIG.format(said=self.said_file, speaking=speaking))
        socket = os.path.join(self.folder, "speechd.sock")
        self.env = {"SPEECHD_ADDRESS": f"unix_socket:{socket}"}
        self.process = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--socket-path", socket, "--pid-file", os.path.join(self.folder, "pid"),
             "--log-dir", self.folder],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            desktop.wait_until(lambda: os.path.exists(socket), "the speech server's socket",
                               timeout=START_S)
        except BaseException:
            self.close()
            raise

    def said(self):
        """Every text the module was given, in order."""
        try:
            with open(self.said_file) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=START_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
