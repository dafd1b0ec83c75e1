#!/usr/bin/env python3
"""Checks of tools/shotdiff.py: its PNG reader undoes every row filter, both
readers see the same pixels in real pictures (SHOTDIFF_PICTURES: a folder of
PNG files, e.g. the build's baked art), and the comparison counts and places
the differing pixels."""
import io
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shotdiff  # noqa: E402

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shotdiff.py")


def predictor(kind, left, up, upleft):
    """The value a PNG filter predicts, written out as the format describes it."""
    if kind == 0:
        return 0
    if kind == 1:
        return left
    if kind == 2:
        return up
    if kind == 3:
        return (left + up) // 2
    estimate = left + up - upleft
    distances = [(abs(estimate - left), 0, left), (abs(estimate - up), 1, up), (abs(estimate - upleft), 2, upleft)]
    return min(distances)[2]


def encode(path, width, height, pixels, channels, filters):
    """A PNG of the pixels (rows of bytes), row y filtered by filters[y % len(filters)]."""
    out, prev = bytearray(), bytes(width * channels)
    for y, row in enumerate(pixels):
        kind = filters[y % len(filters)]
        out.append(kind)
        for x in range(len(row)):
            left = row[x - channels] if x >= channels else 0
            upleft = prev[x - channels] if x >= channels else 0
            out.append((row[x] - predictor(kind, left, prev[x], upleft)) % 256)
        prev = row

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    colour = {3: 2, 4: 6}[channels]
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(out))) + chunk(b"IEND", b""))


def rgba(row, channels):
    if channels == 4:
        return bytes(row)
    out = bytearray()
    for x in range(0, len(row), 3):
        out += row[x:x + 3] + b"\xff"
    return bytes(out)


class ShotDiffTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.rng = random.Random(7)

    def tearDown(self):
        self.dir.cleanup()

    def path(self, *parts):
        p = os.path.join(self.dir.name, *parts)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p

    def noise(self, width, height, channels, levels=256):
        return [bytes(self.rng.randrange(levels) for _ in range(width * channels)) for _ in range(height)]

    def test_every_row_filter_is_undone(self):
        for channels in (3, 4):
            for filters in ([0], [1], [2], [3], [4], [4, 3, 2, 1, 0]):
                # Few levels: the predictors' ties (and sums past 255) come often.
                pixels = self.noise(37, 30, channels) + [bytes(v * 127 for v in r) for r in self.noise(37, 5, channels, 3)]
                p = self.path(f"f{channels}{''.join(map(str, filters))}.png")
                encode(p, 37, 35, pixels, channels, filters)
                got = shotdiff.decode_pure(p)
                self.assertEqual((got.width, got.height), (37, 35))
                self.assertEqual(got.rows, [rgba(r, channels) for r in pixels], f"{channels} channels, {filters}")

    def test_both_readers_see_the_same_pixels(self):
        folder = os.environ.get("SHOTDIFF_PICTURES")
        if not folder or not os.path.isdir(folder) or not shotdiff._load_sdl():
            self.skipTest("no pictures or no SDL2_image")
        files = sorted((os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".png")),
                       key=os.path.getsize)[:3]
        self.assertTrue(files)
        for f in files:
            a, b = shotdiff.decode_pure(f), shotdiff.decode_sdl(f)
            self.assertEqual((a.width, a.height), (b.width, b.height), f)
            self.assertTrue(a.rows == b.rows, f)

    def compare(self, *args):
        out = io.StringIO()
        with redirect_stdout(out):
            bad = shotdiff.compare_dirs(*args, pure=True)
        return bad, out.getvalue()

    def test_the_differing_pixels_are_counted_and_boxed(self):
        pixels = self.noise(20, 10, 4)
        encode(self.path("a", "shot.png"), 20, 10, pixels, 4, [4, 2, 1])
        encode(self.path("same", "shot.png"), 20, 10, pixels, 4, [0])  # other filters, same pixels
        changed = [bytearray(r) for r in pixels]
        changed[3][5 * 4] ^= 1  # (5, 3): one channel of one pixel
        changed[7][17 * 4 + 3] ^= 0x80  # (17, 7): only its alpha
        encode(self.path("b", "shot.png"), 20, 10, [bytes(r) for r in changed], 4, [4, 2, 1])
        self.assertEqual(self.compare(self.path("a"), self.path("same")), (0, "shot.png: identical\n"))
        bad, text = self.compare(self.path("a"), self.path("b"), self.path("diff"))
        self.assertEqual(bad, 1)
        self.assertIn("shot.png: 2 pixels differ", text)
        self.assertIn("in x 5-17, y 3-7", text)
        marked = shotdiff.decode_pure(self.path("diff", "shot.png"))
        self.assertEqual(marked.rows[3][5 * 4:5 * 4 + 4], b"\xff\x00\xff\xff")
        self.assertNotEqual(marked.rows[3][6 * 4:6 * 4 + 4], b"\xff\x00\xff\xff")

    def test_missing_and_resized_screenshots_count_as_different(self):
        encode(self.path("a", "both.png"), 4, 4, self.noise(4, 4, 4), 4, [0])
        encode(self.path("a", "gone.png"), 4, 4, self.noise(4, 4, 4), 4, [0])
        encode(self.path("b", "both.png"), 4, 5, self.noise(4, 5, 4), 4, [0])
        encode(self.path("b", "new.png"), 4, 4, self.noise(4, 4, 4), 4, [0])
        bad, text = self.compare(self.path("a"), self.path("b"))
        self.assertEqual(bad, 3)
        self.assertIn("both.png: size differs, 4x4 against 4x5", text)
        self.assertIn("gone.png: only in", text)
        self.assertIn("new.png: only in", text)

    def test_the_exit_status_tells_identical_from_different_from_broken(self):
        pixels = self.noise(4, 4, 4)
        encode(self.path("a", "s.png"), 4, 4, pixels, 4, [1])
        encode(self.path("b", "s.png"), 4, 4, pixels, 4, [3])
        encode(self.path("c", "s.png"), 4, 4, self.noise(4, 4, 4), 4, [1])
        with open(self.path("d", "s.png"), "wb") as f:
            f.write(b"not a picture")

        def status(*args):
            return subprocess.run([sys.executable, TOOL, "compare", "--pure", *args], capture_output=True).returncode

        self.assertEqual(status(self.path("a"), self.path("b")), 0)
        self.assertEqual(status(self.path("a"), self.path("c")), 1)
        self.assertEqual(status(self.path("a"), self.path("d")), 2)
        self.assertEqual(status(self.path("a"), self.path("nowhere")), 2)


if __name__ == "__main__":
    unittest.main()
