#!/usr/bin/env python3
"""Tests of tools/png.py, the picture tools' PNG encoder and decoder: what it writes is a
well-formed RGBA PNG that reads back the same, rows written with each of the five filters
read as their pixels, and files it cannot read are refused with what is wrong.
May touch: nothing.

    python3 tests/tools/png_test.py
"""

import os
import struct
import sys
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import png  # noqa: E402


def chunks(data):
    """(kind, body, crc) of every chunk after the signature."""
    pos, found = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        found.append((kind, body, crc))
        pos += 12 + length
    return found


def hand_made(width, height, colour, raw_rows, depth=8):
    """A PNG put together here, chunk by chunk, from rows that carry their own filter bytes."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw_rows)))
            + chunk(b"IEND", b""))


# A 2 x 5 RGB picture, one row per filter; the filtered bytes are worked out by hand from the
# pixels (Sub, Up, Average and Paeth take the left, upper and upper-left bytes).
PIXELS = [
    bytes([10, 20, 30, 40, 60, 80]),
    bytes([15, 25, 35, 45, 65, 85]),
    bytes([100, 100, 100, 0, 0, 0]),
    bytes([200, 10, 250, 5, 5, 5]),
    bytes([1, 2, 3, 4, 5, 6]),
]
FILTERED = [
    [1, 10, 20, 30, 30, 40, 50],        # Sub: each byte less the one a pixel to its left
    [2, 5, 5, 5, 5, 5, 5],              # Up: less the byte above
    [3, 93, 88, 83, 184, 174, 164],     # Average: less the mean of left and above
    [4, 100, 166, 150, 161, 5, 161],    # Paeth: less the nearest of left, above, upper left
    [0, 1, 2, 3, 4, 5, 6],              # None
]


class Encoding(unittest.TestCase):
    RGBA = bytes(range(3 * 2 * 4))  # 3 wide, 2 high

    def test_a_picture_is_a_well_formed_rgba_png_with_unfiltered_rows(self):
        data = png.encode(3, 2, self.RGBA)
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        found = chunks(data)
        self.assertEqual([kind for kind, _, _ in found], [b"IHDR", b"IDAT", b"IEND"])
        for kind, body, crc in found:
            with self.subTest(kind):
                self.assertEqual(crc, zlib.crc32(kind + body))
        self.assertEqual(struct.unpack(">IIBBBBB", found[0][1]), (3, 2, 8, 6, 0, 0, 0))
        self.assertEqual(zlib.decompress(found[1][1]), b"\x00" + self.RGBA[:12] + b"\x00" + self.RGBA[12:])

    def test_what_it_writes_reads_back_the_same(self):
        self.assertEqual(png.decode(png.encode(3, 2, self.RGBA)), (3, 2, 4, [self.RGBA[:12], self.RGBA[12:]]))

    def test_rows_given_with_their_filter_bytes_make_the_same_file(self):
        rows = b"\x00" + self.RGBA[:12] + b"\x00" + self.RGBA[12:]
        self.assertEqual(png.encode_rows(3, 2, bytearray(rows)), png.encode(3, 2, self.RGBA))


class Decoding(unittest.TestCase):
    def test_each_filter_reads_as_its_pixels(self):
        data = hand_made(2, 5, 2, b"".join(bytes(r) for r in FILTERED))
        self.assertEqual(png.decode(data), (2, 5, 3, PIXELS))

    def test_picture_data_split_over_several_chunks_is_joined(self):
        whole = hand_made(2, 5, 2, b"".join(bytes(r) for r in FILTERED))
        (_, header, _), (_, idat, _), _ = chunks(whole)
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        split = (whole[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", idat[:5]) + chunk(b"tEXt", b"a\x00b")
                 + chunk(b"IDAT", idat[5:]) + chunk(b"IEND", b""))
        self.assertEqual(png.decode(split), (2, 5, 3, PIXELS))

    def test_files_it_cannot_read_are_refused_with_the_reason(self):
        good = hand_made(2, 5, 2, b"".join(bytes(r) for r in FILTERED))
        cases = [
            ("a JPEG", b"\xff\xd8\xff\xe0" + good[4:], "not a PNG file"),
            ("16 bits a channel", hand_made(2, 1, 2, bytes(13), depth=16), "expected an 8-bit RGB or RGBA"),
            ("a palette", hand_made(2, 1, 3, bytes(3)), "expected an 8-bit RGB or RGBA"),
            ("no header", good[:8] + good[33:], "no IHDR chunk"),
            ("rows missing", hand_made(2, 5, 2, b"".join(bytes(r) for r in FILTERED[:3])), "fewer than 5 rows"),
            ("unknown filter", hand_made(2, 1, 2, bytes([7, 1, 2, 3, 4, 5, 6])), "unknown filter 7"),
            ("damaged data", good[:41] + b"\x00\x00\x00\x00" + good[45:], "damaged picture data"),
        ]
        for what, data, says in cases:
            with self.subTest(what):
                with self.assertRaises(png.PngError) as caught:
                    png.decode(data)
                self.assertIn(says, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
