"""Screen pictures as rows of RGB bytes: taken from the X server, cut, judged and written as PNG.

A picture is (width, height, rows), each row width × 3 bytes of red, green and blue. Only the
standard library: the PNG writer is the format's plain form (8-bit RGB, one filter a row)."""
import struct
import subprocess
import zlib


def take(window=None):
    """The screen, or the window of that id, as a picture (through xwd)."""
    where = ["-id", str(window)] if window else ["-root"]
    return from_xwd(subprocess.run(["xwd", *where, "-silent"], check=True,
                                   capture_output=True).stdout)


def from_xwd(data):
    """The picture of what xwd wrote."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = (fields[7], fields[11], fields[12],
                                                           fields[19])
    if bits_per_pixel not in (24, 32) or byte_order != 0:
        raise ValueError(f"xwd picture of {bits_per_pixel} bits, byte order {byte_order}")
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        row = bytearray(3 * width)
        # Least significant byte first: blue, green, red (and an unused byte of 32 bits).
        row[0::3], row[1::3], row[2::3] = line[2::step], line[1::step], line[0::step]
        rows.append(bytes(row))
    return width, height, rows


def cut(picture, left, top, right, bottom):
    """The part of the picture from (left, top) up to, not including, (right, bottom), kept
    inside the picture."""
    width, height, rows = picture
    left, top = max(0, left), max(0, top)
    right, bottom = min(width, right), min(height, bottom)
    return right - left, bottom - top, [row[3 * left:3 * right] for row in rows[top:bottom]]


def colours(picture, step=3):
    """How many different colours a sample of every step-th pixel of every step-th row holds."""
    _, _, rows = picture
    seen = set()
    for row in rows[::step]:
        for x in range(0, len(row) - 2, 3 * step):
            seen.add(row[x:x + 3])
    return len(seen)


def count(picture, wanted):
    """How many pixels meet the wanted(r, g, b) predicate, every second one looked at."""
    _, _, rows = picture
    return sum(1 for row in rows[::2] for x in range(0, len(row) - 2, 6)
               if wanted(row[x], row[x + 1], row[x + 2]))


def unpainted(picture, size=24):
    """Whether a square of that size somewhere in the picture is solid black: a window that
    has not painted, or the bare screen behind where a window should be. (Text and lines are
    black too, but never solid over such a square.)"""
    width, height, rows = picture
    black = bytes(3)
    for top in range(0, height - size + 1, size // 2):
        for left in range(0, width - size + 1, size // 2):
            if all(rows[y][3 * x:3 * x + 3] == black
                   for y in range(top, top + size, 4) for x in range(left, left + size, 4)):
                return True
    return False


def png(picture):
    """The picture as PNG data: each row filtered by its difference to the row above (the
    flat areas of a screen then pack into little), the whole deflated at the highest level."""
    width, height, rows = picture
    raw = bytearray()
    above = bytes(3 * width)
    for row in rows:
        raw.append(2)  # "Up"
        raw.extend((a - b) & 0xFF for a, b in zip(row, above))
        above = row

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
