"""Color data on the X clipboard as GTK programs (a GTK color chooser, zenity's among them) give
and take it: the target application/x-color, a property of that type and of format 16 holding four
16-bit values, red, green, blue and alpha, each 0 to 65535.

Run as a program, it offers the four values given on its command line and serves them until
another program takes the clipboard."""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def read(display_name):
    """The clipboard's application/x-color as another program gets it: (type, format, values)."""
    dpy = display.Display(display_name)
    try:
        window = dpy.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        color, into = dpy.intern_atom("application/x-color"), dpy.intern_atom("TINTOR_TEST")
        window.convert_selection(dpy.intern_atom("CLIPBOARD"), color, into, X.CurrentTime)
        dpy.flush()
        while dpy.next_event().type != X.SelectionNotify:
            pass
        reply = window.get_full_property(into, X.AnyPropertyType)
        if reply is None:
            return None
        return dpy.get_atom_name(reply.property_type), reply.format, list(reply.value)
    finally:
        dpy.close()


def serve(values):
    dpy = display.Display()
    window = dpy.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = dpy.intern_atom("CLIPBOARD")
    targets, color = dpy.intern_atom("TARGETS"), dpy.intern_atom("application/x-color")
    window.set_selection_owner(clipboard, X.CurrentTime)
    dpy.flush()
    print("offered", flush=True)
    while True:
        request = dpy.next_event()
        if request.type == X.SelectionClear:
            return
        if request.type != X.SelectionRequest:
            continue
        into = request.property or request.target
        if request.target == targets:
            request.requestor.change_property(into, Xatom.ATOM, 32, [targets, color])
        elif request.target == color:
            request.requestor.change_property(into, color, 16, values)
        else:
            into = X.NONE
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=into), propagate=False)
        dpy.flush()


if __name__ == "__main__":
    serve([int(value, 0) for value in sys.argv[1:5]])
