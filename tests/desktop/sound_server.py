"""A desktop's sound server for the real program: PipeWire with WirePlumber (and its PulseAudio
server) on a private D-Bus session bus and runtime folder, one null sink, and its monitor recorded
with pw-record."""

import json
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import wave

import numpy as np

import desktop

SINK = "corvane-sink"
RATE = 48000
START_S = 60.0
RECORDER_PRIORITY = 10


class PipeWire:
    def __init__(self, pulse=False):
        self.runtime = tempfile.mkdtemp(prefix="corvane-pipewire-")
        bus = os.path.join(self.runtime, "bus")
        config = os.path.join(self.runtime, "config")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=config,
                        DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        # No Bluetooth: its monitor asks systemd's logind for the seat, and WirePlumber gives up
        # where that does not run (a container, a chroot).
        bluetooth = os.path.join(config, "wireplumber", "bluetooth.lua.d")
        os.makedirs(bluetooth)
        with open(os.path.join(bluetooth, "60-no-bluetooth.lua"), "w") as f:
            f.write("bluez_monitor.enabled = false\n")
        self.processes = []
        self.recorder = None
        try:
            self.start("dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}")
            desktop.wait_until(lambda: os.path.exists(bus), "the session bus")
            self.start("pipewire")
            desktop.wait_until(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")),
                       "PipeWire's socket")
            self.start("wireplumber")
            if pulse:
                self.start("pipewire-pulse")
                desktop.wait_until(lambda: os.path.exists(os.path.join(self.runtime, "pulse", "native")),
                           "the PulseAudio server's socket")
            self.make_sink()
        except BaseException:
            self.close()
            raise

    def start(self, *command):
        process = subprocess.Popen(list(command), env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, *command):
        return subprocess.run(list(command), env=self.env, check=True, capture_output=True,
                              text=True, timeout=START_S).stdout

    def make_sink(self):
        self.run("pw-cli", "create-node", "adapter",
                 "{ factory.name=support.null-audio-sink node.name=" + SINK +
                 " media.class=Audio/Sink object.linger=true audio.position=[MONO]"
                 f" audio.rate={RATE} }}")
        # The sink is the default once WirePlumber has seen it: programs then play into it.
        desktop.wait_until(self.sink_is_default, "the null sink as the default")

    def sink_is_default(self):
        metadata = self.run("pw-metadata", "0", "default.audio.sink")
        return f'"name":"{SINK}"' in metadata.replace(" ", "")

    def record(self):
        """Starts recording the sink's monitor to a file."""
        self.recording = os.path.join(self.runtime, "monitor.wav")
        # The recorder stands for the sink's sound card, which a real-time thread drives: where a
        # priority is to be had it takes one, so that a CPU load beside it cannot make it miss one
        # of the short periods a game's stream sets the graph going at.
        realtime = (["chrt", "--fifo", str(RECORDER_PRIORITY)]
                    if os.geteuid() == 0
                    or resource.getrlimit(resource.RLIMIT_RTPRIO)[0] >= RECORDER_PRIORITY else [])
        self.recorder = self.start(*realtime, "pw-record", f"--target={SINK}", f"--rate={RATE}",
                                   "--channels=1", "--format=s16",
                                   "-P", json.dumps({"stream.capture.sink": True}),
                                   self.recording)
        desktop.wait_until(self.recording_linked, "the recorder linked to the sink")

    def recording_linked(self):
        return any("pw-record" in line for line in self.run("pw-link", "-l").splitlines())

    def samples(self):
        """Everything recorded, once the recorder has been stopped and has closed its file."""
        self.recorder.send_signal(signal.SIGINT)
        self.recorder.wait(timeout=30)
        with wave.open(self.recording) as f:
            assert (f.getframerate(), f.getnchannels(), f.getsampwidth()) == (RATE, 1, 2)
            return np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float64)

    def stop_server(self):
        """The server gone as when it crashes or is restarted: every program loses it at once."""
        for process in reversed(self.processes[1:]):
            if process.poll() is None:
                process.kill()
                process.wait(timeout=30)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)
