#!/usr/bin/env python3
"""The text of the X server's PRIMARY selection, as another program's paste would get it:
what a triple-click selected in a field of the program's window. Asks the selection's owner
through libX11 (ctypes), so no clipboard tool is needed."""
import ctypes
import select
import time

SELECTION_NOTIFY = 31
ANY_PROPERTY_TYPE = 0


def _x11():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    ulong, voidp = ctypes.c_ulong, ctypes.c_void_p
    x.XOpenDisplay.restype = voidp
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ulong
    x.XDefaultRootWindow.argtypes = [voidp]
    x.XCreateSimpleWindow.restype = ulong
    x.XCreateSimpleWindow.argtypes = [voidp, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ulong, ulong]
    x.XInternAtom.restype = ulong
    x.XInternAtom.argtypes = [voidp, ctypes.c_char_p, ctypes.c_int]
    x.XConvertSelection.argtypes = [voidp, ulong, ulong, ulong, ulong, ulong]
    x.XFlush.argtypes = [voidp]
    x.XPending.argtypes = [voidp]
    x.XConnectionNumber.argtypes = [voidp]
    x.XNextEvent.argtypes = [voidp, voidp]
    x.XGetWindowProperty.argtypes = [
        voidp, ulong, ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ulong,
        ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ulong),
        ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XFree.argtypes = [voidp]
    x.XDestroyWindow.argtypes = [voidp, ulong]
    x.XCloseDisplay.argtypes = [voidp]
    return x


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    # XEvent is 24 longs whatever its kind.
    _fields_ = [("type", ctypes.c_int), ("selection", _SelectionEvent),
                ("pad", ctypes.c_long * 24)]


def primary_selection(timeout=30.0):
    """The PRIMARY selection's text; None when nobody owns it or the owner gave none."""
    x = _x11()
    display = x.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display")
    window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    try:
        primary = x.XInternAtom(display, b"PRIMARY", 0)
        utf8 = x.XInternAtom(display, b"UTF8_STRING", 0)
        target = x.XInternAtom(display, b"TRALM_TEST_SELECTION", 0)
        x.XConvertSelection(display, primary, utf8, target, window, 0)
        x.XFlush(display)
        event = _Event()
        deadline = time.monotonic() + timeout
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == SELECTION_NOTIFY:
                    if not event.selection.property:
                        return None
                    return _read_property(x, display, window, target)
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the selection's owner did not answer")
            select.select([x.XConnectionNumber(display)], [], [], left)
    finally:
        x.XDestroyWindow(display, window)
        x.XCloseDisplay(display)


def _read_property(x, display, window, atom):
    kind, form = ctypes.c_ulong(), ctypes.c_int()
    count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    x.XGetWindowProperty(display, window, atom, 0, 1 << 16, 1, ANY_PROPERTY_TYPE,
                         ctypes.byref(kind), ctypes.byref(form), ctypes.byref(count),
                         ctypes.byref(left), ctypes.byref(data))
    if not data.value:
        return None
    try:
        return ctypes.string_at(data.value, count.value * form.value // 8).decode("utf-8")
    finally:
        x.XFree(data)
