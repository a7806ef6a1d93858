"""An X desktop's window manager as the tests set it up and read it: openbox started in a home of
its own, and an X connection of the test's own that reads what the window manager did and puts
up a panel."""

import subprocess
import tempfile

from Xlib import X, Xatom, display, protocol


class Desktop:
    """An X connection of the test's own, to read what the window manager did and to put up a
    panel."""

    def __init__(self, xserver):
        self.d = display.Display(xserver.display)
        self.root = self.d.screen().root

    def close(self):
        self.d.close()

    def atom(self, name):
        return self.d.intern_atom(name)

    def cardinals(self, window, name):
        prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(prop.value) if prop is not None else None

    def answers(self):
        """Whether the window manager has answered a request for a window's frame, asked anew at
        each call: while it is still starting it may drop what comes in, windows shown included."""
        if not hasattr(self, "probe"):
            self.probe = self.root.create_window(0, 0, 1, 1, 0, self.d.screen().root_depth)
        if self.cardinals(self.probe, "_NET_FRAME_EXTENTS") is not None:
            return True
        request = protocol.event.ClientMessage(
            window=self.probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
            data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(request, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.d.flush()
        return False

    def work_area(self):
        found = self.cardinals(self.root, "_NET_WORKAREA")
        return tuple(found[:4]) if found else None

    def add_bottom_panel(self, width, height, thickness):
        """A dock window along the bottom edge that reserves its strip of the screen."""
        panel = self.root.create_window(0, height - thickness, width, thickness, 0,
                                        self.d.screen().root_depth)
        dock = self.atom("_NET_WM_WINDOW_TYPE_DOCK")
        panel.change_property(self.atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [dock])
        panel.change_property(self.atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32,
                              [0, 0, 0, thickness])
        panel.change_property(self.atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                              [0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1])
        panel.map()
        self.d.flush()

    def picture_and_frame(self, window_id):
        """The window's own rectangle on the screen (x, y, w, h) and its frame (left, right, top,
        bottom) as the window manager gives it."""
        window = self.d.create_resource_object("window", int(window_id))
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        frame = self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return (-origin.x, -origin.y, geometry.width, geometry.height), tuple(frame)


def start_openbox(test, xserver):
    home = tempfile.TemporaryDirectory()
    test.addCleanup(home.cleanup)
    env = dict(xserver.env, HOME=home.name, XDG_CONFIG_HOME=home.name, XDG_CACHE_HOME=home.name)
    openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def stop():
        openbox.terminate()
        openbox.wait(timeout=20)
    test.addCleanup(stop)
