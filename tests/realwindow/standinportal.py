"""A stand-in for the desktop portal's color picking, on the session bus it is started on.

It serves org.freedesktop.portal.Screenshot at /org/freedesktop/portal/desktop under the name
org.freedesktop.portal.Desktop, with a version property. PickColor and Screenshot answer as a
portal does, Screenshot with the URI given by --screenshot-uri: each
returns the request's path, which the caller's unique name and its handle_token decide, and sends
the Response signal from that path once the file given by --answer-when exists, or before the
method's reply with --answer-before-reply. The request's Close method withdraws the answer. Every
call is written to the log as a line of JSON, as received. "ready" is printed once the name is
owned.
"""

import argparse
import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
PROPERTIES = "org.freedesktop.DBus.Properties"


def plain(value):
    """A D-Bus value as JSON can hold it, its type kept for what is not a string."""
    if isinstance(value, dbus.String):
        return str(value)
    if isinstance(value, dbus.Dictionary):
        return {str(key): plain(item) for key, item in value.items()}
    return {"type": type(value).__name__, "value": repr(value)}


class Request(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.path = path
        self.log = log
        self.closed = False

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.log({"method": "Close", "path": self.path})
        self.closed = True


class Portal(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.bus = bus
        self.options = options
        self.requests = []

    def log(self, entry):
        with open(self.options.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SCREENSHOT and name == "version":
            return dbus.UInt32(self.options.version)
        raise dbus.exceptions.DBusException(
            "org.freedesktop.DBus.Error.UnknownProperty", f"no property {interface}.{name}")

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(self.options.version)} if interface == SCREENSHOT else {}

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def PickColor(self, parent_window, options, sender, reply, error):
        self.request("PickColor", parent_window, options, sender, reply, error)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Screenshot(self, parent_window, options, sender, reply, error):
        self.request("Screenshot", parent_window, options, sender, reply, error)

    def request(self, method, parent_window, options, sender, reply, error):
        self.log({"method": method, "sender": str(sender),
                  "parent_window": str(parent_window), "options": plain(options)})
        if self.options.pick_error:
            error(dbus.exceptions.DBusException(self.options.pick_error, "refused"))
            return
        token = str(options.get("handle_token", f"t{len(self.requests)}"))
        path = f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"
        request = Request(self.bus, path, self.log)
        self.requests.append(request)

        def answer():
            if request.closed:
                return False
            if self.options.answer_when and not os.path.exists(self.options.answer_when):
                return True
            results = {}
            if self.options.response == 0 and method == "Screenshot":
                results["uri"] = dbus.String(self.options.screenshot_uri or "", variant_level=1)
            elif self.options.response == 0 and self.options.color_text:
                results["color"] = dbus.String(self.options.color_text, variant_level=1)
            elif self.options.response == 0:
                results["color"] = dbus.Struct(
                    [dbus.Double(channel) for channel in self.options.color], signature="ddd",
                    variant_level=1)
            request.Response(dbus.UInt32(self.options.response),
                             dbus.Dictionary(results, signature="sv"))
            return False

        if self.options.answer_before_reply:
            answer()
        else:
            GLib.timeout_add(50, answer)
        reply(dbus.ObjectPath(path))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--version", type=int, default=2)
    parser.add_argument("--response", type=int, default=0)
    parser.add_argument("--color", type=float, nargs=3, default=(0.2, 0.4, 0.6))
    parser.add_argument("--color-text", help="a text given as the color, which is none")
    parser.add_argument("--screenshot-uri", help="the URI a screenshot's answer gives")
    parser.add_argument("--answer-when", help="a file whose existence lets the answer go")
    parser.add_argument("--answer-before-reply", action="store_true")
    parser.add_argument("--pick-error", help="the name of an error PickColor answers with")
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options)
    # The name is owned as long as this object lives.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    try:
        GLib.MainLoop().run()
    finally:
        del portal, name


if __name__ == "__main__":
    sys.exit(main())
