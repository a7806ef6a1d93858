"""A desktop's sound server for the real program, on a private runtime folder with one null sink
whose monitor is recorded: PipeWire with WirePlumber (and its PulseAudio server) on a private D-Bus
session bus, recorded with pw-record; or a PulseAudio server of its own, recorded with parecord.
Debian's pulseaudio package cannot be installed beside pipewire-pulse: it is fetched with apt-get
and unpacked into build-pulseaudio/ of the source tree, its missing libraries with it."""

import glob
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
BENCH_STREAMS = "corvane-sink-clock"  # bench/sink_clock.cpp's own, beside the game's
UNPACKED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build-pulseaudio")


def realtime_recorder():
    """The recorder stands for the sink's sound card, which a real-time thread drives: where a
    priority is to be had it takes one, so that a CPU load beside it cannot make it miss one of
    the short periods a game's stream sets the graph going at."""
    if os.geteuid() == 0 or resource.getrlimit(resource.RLIMIT_RTPRIO)[0] >= RECORDER_PRIORITY:
        return ["chrt", "--fifo", str(RECORDER_PRIORITY)]
    return []


class Server:
    """Processes started on the server's private runtime folder, ended with it."""

    def __init__(self, prefix):
        self.runtime = tempfile.mkdtemp(prefix=prefix)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        self.processes = []
        self.recorder = None

    def start(self, *command, env=None):
        process = subprocess.Popen(list(command), env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, *command):
        return subprocess.run(list(command), env=self.env, check=True, capture_output=True,
                              text=True, timeout=START_S).stdout

    def samples(self):
        """Everything recorded, once the recorder has been stopped and has closed its file."""
        self.recorder.send_signal(signal.SIGINT)
        self.recorder.wait(timeout=30)
        with wave.open(self.recording) as f:
            assert (f.getframerate(), f.getnchannels(), f.getsampwidth()) == (RATE, 1, 2)
            return np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float64)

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



class PipeWire(Server):
    def __init__(self, pulse=False):
        super().__init__("corvane-pipewire-")
        bus = os.path.join(self.runtime, "bus")
        config = os.path.join(self.runtime, "config")
        self.env.update(XDG_CONFIG_HOME=config, DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        # No Bluetooth: its monitor asks systemd's logind for the seat, and WirePlumber gives up
        # where that does not run (a container, a chroot).
        bluetooth = os.path.join(config, "wireplumber", "bluetooth.lua.d")
        os.makedirs(bluetooth)
        with open(os.path.join(bluetooth, "60-no-bluetooth.lua"), "w") as f:
            f.write("bluez_monitor.enabled = false\n")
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
        self.recorder = self.start(*realtime_recorder(), "pw-record", f"--target={SINK}", f"--rate={RATE}",
                                   "--channels=1", "--format=s16",
                                   "-P", json.dumps({"stream.capture.sink": True}),
                                   self.recording)
        desktop.wait_until(self.recording_linked, "the recorder linked to the sink")

    def recording_linked(self):
        return any("pw-record" in line for line in self.run("pw-link", "-l").splitlines())

    def players(self):
        """SDL's driver for each stream that plays into the server: its pulse server marks the
        streams of the PulseAudio clients it serves."""
        nodes = [o["info"]["props"] for o in json.loads(self.run("pw-dump"))
                 if o["type"] == "PipeWire:Interface:Node"]
        return ["pulseaudio" if props.get("client.api") == "pipewire-pulse" else "pipewire"
                for props in nodes if props.get("media.class") == "Stream/Output/Audio"
                and not props.get("node.name", "").startswith(BENCH_STREAMS)]

    def stop_server(self):
        """The server gone as when it crashes or is restarted: every program loses it at once."""
        for process in reversed(self.processes[1:]):
            if process.poll() is None:
                process.kill()
                process.wait(timeout=30)



def unpacked_pulseaudio():
    """The folder Debian's pulseaudio and the libraries it lacks here are unpacked in, fetched
    the first time."""
    folder = os.path.abspath(UNPACKED)
    if os.path.exists(os.path.join(folder, "done")):
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    debs = os.path.join(folder, "debs")
    os.makedirs(debs)
    # What installing it would bring, resolved by apt without installing anything.
    plan = subprocess.run(["apt-get", "install", "-s", "--no-install-recommends", "pulseaudio"],
                          check=True, capture_output=True, text=True).stdout
    wanted = [line.split()[1] for line in plan.splitlines() if line.startswith("Inst ")]
    subprocess.run(["apt-get", "download", "-q", *wanted], cwd=debs, check=True,
                   capture_output=True, timeout=600)
    for deb in glob.glob(os.path.join(debs, "*.deb")):
        subprocess.run(["dpkg-deb", "-x", deb, os.path.join(folder, "root")], check=True)
    open(os.path.join(folder, "done"), "w").close()
    return folder


class PulseAudio(Server):
    """Debian's PulseAudio server, unpacked, on a private home and runtime folder: no cookie, no
    D-Bus, one null sink as the default."""

    def __init__(self):
        super().__init__("corvane-pulseaudio-")
        root = os.path.join(unpacked_pulseaudio(), "root")
        home = os.path.join(self.runtime, "home")
        os.makedirs(home)
        self.env.update(HOME=home, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/corvane-no-bus")
        libraries = [os.path.join(root, "usr", "lib", "x86_64-linux-gnu", "pulseaudio"),
                     os.path.join(root, "usr", "lib", "x86_64-linux-gnu")]
        modules = glob.glob(os.path.join(root, "usr", "lib", "pulse-*", "modules"))[0]
        server_env = dict(self.env, LD_LIBRARY_PATH=":".join(libraries + [modules]))
        try:
            self.start(os.path.join(root, "usr", "bin", "pulseaudio"), "-n", "--daemonize=no",
                       "--exit-idle-time=-1", f"--dl-search-path={modules}",
                       "-L", "module-native-protocol-unix auth-anonymous=1",
                       "-L", f"module-null-sink sink_name={SINK} rate={RATE} channels=1",
                       env=server_env)
            desktop.wait_until(self.answers, "the PulseAudio server")
        except BaseException:
            self.close()
            raise

    def answers(self):
        return subprocess.run(["pactl", "info"], env=self.env, capture_output=True,
                              timeout=START_S).returncode == 0

    def record(self):
        self.recording = os.path.join(self.runtime, "monitor.wav")
        self.recorder = self.start(*realtime_recorder(), "parecord", f"--device={SINK}.monitor",
                                   f"--rate={RATE}", "--channels=1", "--format=s16le",
                                   "--file-format=wav", self.recording)
        desktop.wait_until(lambda: "parecord" in self.run("pactl", "list", "source-outputs"),
                           "the recorder on the sink's monitor")

    def stop_server(self):
        self.processes[0].kill()
        self.processes[0].wait(timeout=30)

    def players(self):
        """SDL's driver for each stream that plays into the server: only PulseAudio's client
        reaches it."""
        return ["pulseaudio" for line in self.run("pactl", "list", "sink-inputs").splitlines()
                if line.startswith("Sink Input #")]
