#!/usr/bin/env python3
"""How the X server stacks the top-level windows, and which window each one says it belongs
to (WM_TRANSIENT_FOR, the hint a window manager keeps a tool window above its owner by). Asks
the server through libX11 (ctypes), so no tool beyond xdotool's library is needed."""
import ctypes
import contextlib

_ulong, _voidp = ctypes.c_ulong, ctypes.c_void_p


def _x11():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = _voidp
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = _ulong
    x.XDefaultRootWindow.argtypes = [_voidp]
    x.XQueryTree.argtypes = [_voidp, _ulong, ctypes.POINTER(_ulong), ctypes.POINTER(_ulong),
                             ctypes.POINTER(ctypes.POINTER(_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetTransientForHint.argtypes = [_voidp, _ulong, ctypes.POINTER(_ulong)]
    x.XFree.argtypes = [_voidp]
    x.XCloseDisplay.argtypes = [_voidp]
    return x


@contextlib.contextmanager
def _display():
    x = _x11()
    display = x.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display")
    try:
        yield x, display
    finally:
        x.XCloseDisplay(display)


def stacking_order():
    """The children of the root window, the bottom one first, as xdotool's window numbers."""
    with _display() as (x, display):
        root, parent = _ulong(), _ulong()
        children, count = ctypes.POINTER(_ulong)(), ctypes.c_uint()
        if not x.XQueryTree(display, x.XDefaultRootWindow(display), ctypes.byref(root),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
            raise RuntimeError("the root window's children could not be read")
        try:
            return [str(children[i]) for i in range(count.value)]
        finally:
            if children:
                x.XFree(children)


def transient_for(window):
    """The window the given one is transient for, as xdotool's window number; None."""
    with _display() as (x, display):
        owner = _ulong()
        if not x.XGetTransientForHint(display, int(window), ctypes.byref(owner)):
            return None
        return str(owner.value)
