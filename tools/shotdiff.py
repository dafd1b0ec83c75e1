#!/usr/bin/env python3
"""Screenshot comparison: which pixels differ between two sets of screenshots.

    tools/shotdiff.py compare BASE_DIR NEW_DIR [--diff-dir DIR] [--pure]
    tools/shotdiff.py run BASE_BUILD NEW_BUILD SCRIPT... [--settings FILE|none | --script-args]
                      [--seed 7] [--lang en] [--data-from DIR] [--keep DIR] [--diff-dir DIR] [--pure]

compare: every PNG of BASE_DIR against the file of the same name in NEW_DIR
(and the other way round for files only one side has).
run: plays each SCRIPT headless with the game of both build folders, on a
fresh data folder each (or a copy of --data-from, so both start from the same
installation: the same user code, the same saved progress), with the same
seed, language and settings (default bench/scripts/tutorial_done.json, "none"
for a new player; --script-args: each script's own launch options and chained
launches, as the scenario runner uses them), then compares the screenshots of
each script.

For every screenshot it prints "identical", or how many pixels differ and the
box around them (canvas pixels, origin top-left, inclusive). --diff-dir writes,
for each screenshot that differs, the new picture darkened with the differing
pixels in magenta. Exit status: 0 all identical, 1 some differ or are missing,
2 the comparison could not run.

Pictures are decoded by SDL2_image (the library the game writes its
screenshots with) when it can be loaded, otherwise by the PNG reader below
(8-bit, not interlaced: what the game writes); --pure forces the latter.
Only the Python standard library is needed.
"""
import argparse
import ctypes
import ctypes.util
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_SETTINGS = os.path.join(ROOT, "bench", "scripts", "tutorial_done.json")


class Picture:
    """Width, height and rows of RGBA bytes (one bytes object per row)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows


# ---- decoding by the pure reader --------------------------------------------------------------

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # colour type -> bytes per pixel at bit depth 8


def _unfilter(kind, line, prev, bpp):
    """Undoes one row's PNG filter (line: a bytearray, changed in place)."""
    n = len(line)
    if kind == 0:
        return line
    if kind == 1:
        for x in range(bpp, n):
            line[x] = (line[x] + line[x - bpp]) & 255
    elif kind == 2:
        for x in range(n):
            line[x] = (line[x] + prev[x]) & 255
    elif kind == 3:
        for x in range(n):
            left = line[x - bpp] if x >= bpp else 0
            line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
    elif kind == 4:
        for x in range(n):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    else:
        raise ValueError(f"unknown PNG filter {kind}")
    return line


def decode_pure(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette, trns = 8, [], None, None
    width = height = depth = kind = interlace = None
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"PLTE":
            palette = body
        elif tag == b"tRNS":
            trns = body
        elif tag == b"IDAT":
            idat.append(body)
        elif tag == b"IEND":
            break
    if width is None or depth != 8 or interlace != 0 or kind not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit, non-interlaced PNG pictures are read")
    bpp = CHANNELS[kind]
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    if len(raw) < height * (stride + 1):
        raise ValueError(f"{path}: picture data ends early")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        line = _unfilter(raw[at], bytearray(raw[at + 1:at + 1 + stride]), prev, bpp)
        rows.append(_to_rgba(bytes(line), kind, width, palette, trns))
        prev = line
    return Picture(width, height, rows)


def _to_rgba(line, kind, width, palette, trns):
    if kind == 6:
        return line
    out = bytearray(width * 4)
    if kind == 2:
        for c in range(3):
            out[c::4] = line[c::3]
        out[3::4] = b"\xff" * width
    elif kind == 0:
        for c in range(3):
            out[c::4] = line
        out[3::4] = b"\xff" * width
    elif kind == 4:
        for c in range(3):
            out[c::4] = line[0::2]
        out[3::4] = line[1::2]
    else:  # palette
        for x, i in enumerate(line):
            out[4 * x:4 * x + 3] = palette[3 * i:3 * i + 3]
            out[4 * x + 3] = trns[i] if trns and i < len(trns) else 255
    return bytes(out)


# ---- decoding by SDL2_image -------------------------------------------------------------------

class _Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


_sdl = None


def _load_sdl():
    global _sdl
    if _sdl is None:
        _sdl = False
        names = [ctypes.util.find_library("SDL2_image"), "libSDL2_image-2.0.so.0"]
        sdl_names = [ctypes.util.find_library("SDL2"), "libSDL2-2.0.so.0"]
        for image_name in filter(None, names):
            for sdl_name in filter(None, sdl_names):
                try:
                    image, sdl = ctypes.CDLL(image_name), ctypes.CDLL(sdl_name)
                except OSError:
                    continue
                image.IMG_Load.restype = ctypes.POINTER(_Surface)
                image.IMG_Load.argtypes = [ctypes.c_char_p]
                sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(_Surface)
                sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.POINTER(_Surface), ctypes.c_uint32, ctypes.c_uint32]
                sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(_Surface)]
                sdl.SDL_GetError.restype = ctypes.c_char_p
                _sdl = (image, sdl)
                return _sdl
    return _sdl


# SDL_PIXELFORMAT_ABGR8888 on a little-endian machine: the bytes R, G, B, A.
_RGBA32 = 0x16762004 if sys.byteorder == "little" else 0x16462004


def decode_sdl(path):
    image, sdl = _load_sdl()
    loaded = image.IMG_Load(path.encode())
    if not loaded:
        raise ValueError(f"{path}: {sdl.SDL_GetError().decode(errors='replace')}")
    rgba = sdl.SDL_ConvertSurfaceFormat(loaded, _RGBA32, 0)
    sdl.SDL_FreeSurface(loaded)
    if not rgba:
        raise ValueError(f"{path}: {sdl.SDL_GetError().decode(errors='replace')}")
    s = rgba.contents
    data = ctypes.string_at(s.pixels, s.pitch * s.h)
    rows = [data[y * s.pitch:y * s.pitch + s.w * 4] for y in range(s.h)]
    picture = Picture(s.w, s.h, rows)
    sdl.SDL_FreeSurface(rgba)
    return picture


def decode(path, pure=False):
    if not pure and _load_sdl():
        return decode_sdl(path)
    return decode_pure(path)


# ---- comparing --------------------------------------------------------------------------------

def diff(a, b):
    """(differing pixels, (x0, y0, x1, y1) or None, {row: [x...]}) of two pictures of one size."""
    count, box, where = 0, None, {}
    for y, (ra, rb) in enumerate(zip(a.rows, b.rows)):
        if ra == rb:
            continue
        pa, pb = memoryview(ra).cast("I"), memoryview(rb).cast("I")
        xs = [x for x in range(a.width) if pa[x] != pb[x]]
        where[y] = xs
        count += len(xs)
        x0, x1 = xs[0], xs[-1]
        box = (x0, y, x1, y) if box is None else (min(box[0], x0), box[1], max(box[2], x1), y)
    return count, box, where


def write_png(path, width, rows_rgb):
    raw = b"".join(b"\x00" + r for r in rows_rgb)
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows_rgb), 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


_DARKER = bytes(v // 3 for v in range(256))


def write_diff(path, picture, where):
    rows = []
    for y, row in enumerate(picture.rows):
        rgb = bytearray(picture.width * 3)
        for c in range(3):
            rgb[c::3] = row[c::4]
        rgb = bytearray(rgb.translate(_DARKER))
        for x in where.get(y, ()):
            rgb[3 * x:3 * x + 3] = b"\xff\x00\xff"
        rows.append(bytes(rgb))
    write_png(path, picture.width, rows)


def compare_dirs(base, new, diff_dir=None, pure=False, label=""):
    """Prints one line per screenshot; returns how many differ or are missing."""
    names = sorted(n for n in set(os.listdir(base)) | set(os.listdir(new)) if n.lower().endswith(".png"))
    bad = 0
    if not names:
        print(f"{label}no screenshots in {base} or {new}")
        return 1
    for name in names:
        pa, pb = os.path.join(base, name), os.path.join(new, name)
        if not os.path.exists(pa) or not os.path.exists(pb):
            print(f"{label}{name}: only in {base if os.path.exists(pa) else new}")
            bad += 1
            continue
        a, b = decode(pa, pure), decode(pb, pure)
        if (a.width, a.height) != (b.width, b.height):
            print(f"{label}{name}: size differs, {a.width}x{a.height} against {b.width}x{b.height}")
            bad += 1
            continue
        count, box, where = diff(a, b)
        if not count:
            print(f"{label}{name}: identical")
            continue
        bad += 1
        share = 100.0 * count / (a.width * a.height)
        print(f"{label}{name}: {count} pixels differ ({share:.3f}%) in x {box[0]}-{box[2]}, y {box[1]}-{box[3]}")
        if diff_dir:
            os.makedirs(diff_dir, exist_ok=True)
            write_diff(os.path.join(diff_dir, (label.strip(": ") + "_" if label else "") + name), b, where)
    return bad


def launches(script, args):
    """(script, launch options, folder to run in) of each launch a script makes.

    With --script-args, the options of the script's own "# args:" lines, run in
    its folder, and the launches its "# then: OTHER ARGS" lines chain on, as the
    scenario runner makes them; otherwise the one launch with --settings and --lang."""
    if not args.script_args:
        extra = ["--lang", args.lang]
        if args.settings != "none":
            extra += ["--settings", os.path.abspath(args.settings)]
        return [(os.path.abspath(script), extra, os.getcwd())]
    result, queue = [], [(os.path.abspath(script), [])]
    while queue:
        current, extra = queue.pop(0)
        folder = os.path.dirname(current)
        chained = []
        with open(current, encoding="utf-8") as f:
            for line in f:
                if line.startswith("# args: "):
                    extra = extra + shlex.split(line[len("# args: "):])
                elif line.startswith("# then: "):
                    other, *rest = shlex.split(line[len("# then: "):])
                    chained.append((os.path.join(folder, other), rest))
        result.append((current, extra, folder))
        queue = chained + queue
    return result


def play(build, script, out, data, args):
    game = os.path.join(build, "tavlo")
    if not os.path.exists(game):
        raise RuntimeError(f"no game in {build} (build it first)")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    for current, extra, folder in launches(script, args):
        cmd = [os.path.abspath(game), "--headless", "--data-dir", data, "--seed", str(args.seed), "--script", current,
               "--out", out] + extra
        result = subprocess.run(cmd, env=env, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            print(result.stdout[-2000:], file=sys.stderr)
            raise RuntimeError(f"{current} failed with {build} (status {result.returncode}); log in {data}")


def run(args):
    """(screenshots that differ, scripts that could not be played)."""
    work = args.keep or tempfile.mkdtemp(prefix="shotdiff-")
    bad = failed = 0
    try:
        for script in args.scripts:
            name = os.path.splitext(os.path.basename(script))[0]
            outs = []
            try:
                for side, build in (("base", args.base), ("new", args.new)):
                    data = os.path.join(work, name, side, "data")
                    out = os.path.join(work, name, side, "out")
                    shutil.rmtree(os.path.join(work, name, side), ignore_errors=True)
                    if args.data_from:
                        shutil.copytree(args.data_from, data)
                    else:
                        os.makedirs(data)
                    play(build, script, out, data, args)
                    outs.append(out)
            except RuntimeError as e:
                print(f"{name}: not compared: {e}")
                failed += 1
                continue
            bad += compare_dirs(outs[0], outs[1], args.diff_dir, args.pure, label=f"{name}: ")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    return bad, failed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--pure", action="store_true", help="decode with the Python PNG reader only")
    common.add_argument("--diff-dir", help="write a picture of each difference here")
    sub = ap.add_subparsers(dest="command", required=True)
    c = sub.add_parser("compare", parents=[common], help="compare two folders of screenshots")
    c.add_argument("base")
    c.add_argument("new")
    r = sub.add_parser("run", parents=[common], help="play scripts with two builds and compare their screenshots")
    r.add_argument("base", help="build folder of the game to compare against")
    r.add_argument("new", help="build folder of the game to check")
    r.add_argument("scripts", nargs="+")
    r.add_argument("--settings", default=DEFAULT_SETTINGS, help='settings file for both, or "none"')
    r.add_argument("--script-args", action="store_true",
                   help="launch as the scenario runner does: each script's own '# args:' and '# then:' lines")
    r.add_argument("--seed", type=int, default=7)
    r.add_argument("--lang", default="en")
    r.add_argument("--data-from", help="copy this data folder for every run instead of starting empty")
    r.add_argument("--keep", help="keep the runs' data and screenshots in this folder")
    args = ap.parse_args()
    try:
        if args.command == "compare":
            for d in (args.base, args.new):
                if not os.path.isdir(d):
                    raise RuntimeError(f"no folder {d}")
            bad, failed = compare_dirs(args.base, args.new, args.diff_dir, args.pure), 0
        else:
            bad, failed = run(args)
    except (RuntimeError, ValueError, OSError, zlib.error) as e:
        print(f"shotdiff: {e}", file=sys.stderr)
        return 2
    print("all identical" if not bad else f"{bad} screenshot(s) differ or are missing")
    if failed:
        print(f"{failed} script(s) could not be played")
        return 2
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
