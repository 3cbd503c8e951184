"""PNG in and out for the picture tools, with the standard library alone so that any machine
makes the same bytes: an 8-bit RGBA encoder (unfiltered rows, zlib level 9) and a decoder
of 8-bit RGB or RGBA files with any of the five row filters (the game's screenshots).
Used by make_icons.py, make_materials.py, make_menu_pictures.py and make_loot_pictures.py.
Touches nothing: bytes in, bytes out.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(ValueError):
    """A file that is not a PNG this module reads; the message says what is wrong."""


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rows(width, height, rows):
    """An RGBA PNG from rows that already carry their filter byte (0) before the pixels."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def encode(width, height, rgba):
    """An RGBA PNG from width * height * 4 bytes, row after row from the top."""
    stride = width * 4
    rows = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))
    return encode_rows(width, height, rows)


def unfilter(kind, line, prev, channels):
    for i in range(len(line)):
        a = line[i - channels] if i >= channels else 0
        b = prev[i]
        c = prev[i - channels] if i >= channels else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 2:
            line[i] = (line[i] + b) & 255
        elif kind == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255


def decode(data):
    """(width, height, channels, rows): each row the bytes of its pixels, 3 or 4 a pixel."""
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise PngError("expected an 8-bit RGB or RGBA picture")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if not channels:
        raise PngError("no IHDR chunk")
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        raise PngError(f"damaged picture data: {e}") from e
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise PngError(f"the picture data holds fewer than {height} rows of {width} pixels")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind > 4:
            raise PngError(f"row {y} has the unknown filter {kind}")
        unfilter(kind, line, prev, channels)
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows
