#!/usr/bin/env python3
"""Tavlo next to a bare SDL2 program: start-up, idle CPU in a window, the
busiest frame, the worst frame of a scene change and peak memory.

The bare program (bench/bare/BareSdl.cpp) is built here from our sources. Both
run interleaved, pinned to the same two cores when taskset exists, in a window
of a virtual X server (Xvfb, the GL software rasteriser) or offscreen with the
software renderer, on the same PNG and font. Every figure is the median and
the min-max of --runs runs.

    bench/compare_bare_sdl.py [--build build] [--runs 7] [--cores 0,1] [--only idle,start,...]

Idle CPU is measured twice on each launch: while the screen's ambient loops
(the donation box's wiggle, the breath, the blink) play, and once the screen
rests (the game holds them still after 30 s without input); the bare program
is measured once and shown beside both.

Needs the built game (cmake --build build), a C++ compiler, pkg-config with
SDL2, SDL2_image and SDL2_ttf, and Xvfb for the window figures. Timing is
reported, never judged by a test.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")
FONTS = [
    "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf",
    "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf",
    "/usr/share/fonts/truetype/mplus/mplus-1p-medium.ttf",
]
IDLE_SETTLE = 1.0  # seconds after the window loop starts before counting
IDLE_SECONDS = 4.0  # seconds of CPU time counted
REST_WAIT = 60.0  # longest wait for a screen to rest
REST_SETTLE = 4.0  # seconds after the screen rests: its longest loop (3 s) ends its round first
GROUPS = ("start", "idle", "busiest", "change", "memory")


def peak_mib(cmd, env=None, timeout=120):
    """Runs cmd and returns (stdout, status, peak resident set in MiB) of that one process."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = b""
    deadline = time.time() + timeout
    os.set_blocking(p.stdout.fileno(), False)
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        chunk = p.stdout.read()
        if chunk:
            out += chunk
        if pid:
            break
        if time.time() > deadline:
            p.kill()
        time.sleep(0.05)
    rest = p.stdout.read()
    if rest:
        out += rest
    code = os.waitstatus_to_exitcode(status)
    return out.decode(errors="replace"), code, usage.ru_maxrss / 1024.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(cmd, env, readies, tries=3):
    """Starts cmd and, for each (ready, settle) in turn, waits until ready()
    says the screen is up (or resting) and settle seconds more, then returns
    the percentages of one core it uses over IDLE_SECONDS. A launch whose
    script fails (the program ends before being measured) is tried again."""
    for _ in range(tries):
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            values = []
            for ready, settle in readies:
                deadline = time.time() + REST_WAIT + 10
                while not ready() and time.time() < deadline and p.poll() is None:
                    time.sleep(0.05)
                if p.poll() is not None:
                    break
                if not ready():
                    sys.exit(f"compare_bare_sdl: {' '.join(cmd)} never reached the state to measure")
                time.sleep(settle)
                try:
                    a, t0 = cpu_seconds(p.pid), time.time()
                    time.sleep(IDLE_SECONDS)
                    b, t1 = cpu_seconds(p.pid), time.time()
                except OSError:
                    break
                if p.poll() is not None:
                    break
                values.append(100.0 * (b - a) / (t1 - t0))
            if len(values) == len(readies):
                return values
            print(f"compare_bare_sdl: {cmd[-1] if cmd else cmd} ended before it was measured; again",
                  file=sys.stderr)
        finally:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    sys.exit(f"compare_bare_sdl: {' '.join(cmd)} never stayed up to be measured")


def number(pattern, text, what):
    m = re.search(pattern, text)
    if not m:
        sys.exit(f"compare_bare_sdl: no {what} in:\n{text}")
    return float(m.group(1))


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("compare_bare_sdl: no free X display number")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build", help="the game's build folder")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--cores", default="0,1", help="cores to pin both programs to ('' for none)")
    ap.add_argument("--only", default=",".join(GROUPS), help="figures to measure, of " + ", ".join(GROUPS))
    args = ap.parse_args()
    if args.runs < 1:
        sys.exit("compare_bare_sdl: --runs must be at least 1")
    only = {g.strip() for g in args.only.split(",") if g.strip()}
    if not only or only - set(GROUPS):
        sys.exit("compare_bare_sdl: --only takes a list of " + ", ".join(GROUPS))

    tavlo = os.path.abspath(os.path.join(args.build, "tavlo"))
    png = os.path.abspath(os.path.join(args.build, "assets", "art", "bg_title.png"))
    font = next((f for f in FONTS if os.path.exists(f)), None)
    for path, what in ((tavlo, "the game (build it first)"), (png, "the baked title picture")):
        if not os.path.exists(path):
            sys.exit(f"compare_bare_sdl: {what} is missing: {path}")
    if not font:
        sys.exit("compare_bare_sdl: no M+ font found (fonts-mplus)")
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        sys.exit("compare_bare_sdl: Xvfb is needed for the window figures")

    work = tempfile.mkdtemp(prefix="tavlo-bench-")
    bare = os.path.join(work, "bare_sdl")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image", "SDL2_ttf"],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run([os.environ.get("CXX", "c++"), "-O2", "-std=c++20", os.path.join(HERE, "bare", "BareSdl.cpp"),
                    "-o", bare] + flags, check=True)

    pin = ["taskset", "-c", args.cores] if args.cores and shutil.which("taskset") else []
    display = free_display()
    x = subprocess.Popen([xvfb, f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    window_env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    headless_env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    headless_env.pop("DISPLAY", None)
    settings = os.path.join(SCRIPTS, "tutorial_done.json")
    screens = ("home", "farm", "gacha")
    fig = {k: ([], []) for k in ["start", "busiest", "change", "mem_headless", "mem_window"] +
           [f"idle_{s}" for s in screens] + [f"rest_{s}" for s in screens]}
    counter = [0]

    def data_dir():
        counter[0] += 1
        return os.path.join(work, f"run{counter[0]}")

    def game(*extra, data=None, window=False):
        d = data or data_dir()
        cmd = pin + [tavlo, "--data-dir", d, "--lang", "en", "--seed", "7"] + list(extra)
        if not window:
            cmd.append("--headless")
        return cmd, d

    try:
        for run in range(args.runs):
            print(f"run {run + 1} of {args.runs}", file=sys.stderr)
            if "start" in only:
                # Cold start to the first drawn title frame, offscreen (a new player's first launch):
                # the title with every picture it asked for, no longer hidden by the closed cover.
                cmd, _ = game("--bench", "--script", os.path.join(SCRIPTS, "title.tavlo"))
                out, _, _ = peak_mib(cmd, headless_env)
                fig["start"][0].append(
                    number(r"time to the first frame showing the title with its pictures: ([\d.]+)", out, "title frame"))
                out, _, _ = peak_mib(pin + [bare, "first-frame", png, font], headless_env)
                fig["start"][1].append(number(r"first-frame-ms ([\d.]+)", out, "first frame"))

            # Idle CPU in a window: the script brings the screen up, then the window loop runs alone,
            # first with the ambient loops playing, then once the screen rests.
            for screen in screens if "idle" in only else ():
                cmd, d = game("--settings", settings, "--script", os.path.join(SCRIPTS, screen + ".tavlo"),
                              "--run-seconds", str(REST_WAIT + IDLE_SETTLE + REST_SETTLE + 2 * IDLE_SECONDS + 5),
                              window=True)
                log = os.path.join(d, "tavlo.log")

                def logged(line, log=log):
                    try:
                        with open(log, encoding="utf-8", errors="replace") as f:
                            return line in f.read()
                    except OSError:
                        return False

                playing, resting = idle_cpu(cmd, window_env, [(lambda: logged("Window loop started"), IDLE_SETTLE),
                                                              (lambda: logged("Screen resting"), REST_SETTLE)])
                fig["idle_" + screen][0].append(playing)
                fig["rest_" + screen][0].append(resting)
                started = time.time()
                bare_idle = idle_cpu(pin + [bare, "window", png, font, str(IDLE_SETTLE + IDLE_SECONDS + 3)],
                                     window_env, [(lambda started=started: time.time() - started > 1.0,
                                                   IDLE_SETTLE)])[0]
                fig["idle_" + screen][1].append(bare_idle)
                fig["rest_" + screen][1].append(bare_idle)

            if "busiest" in only:
                # The busiest frame: home with the options popup, drawn by the software renderer.
                cmd, _ = game("--bench", "--settings", settings, "--script", os.path.join(SCRIPTS, "options.tavlo"))
                out, _, _ = peak_mib(cmd, headless_env)
                fig["busiest"][0].append(number(r"frame time: median ([\d.]+)", out, "frame time"))
                out, _, _ = peak_mib(pin + [bare, "busiest", png, font, "120"], headless_env)
                fig["busiest"][1].append(number(r"frame-ms ([\d.]+)", out, "frame time"))

            if "change" in only:
                # The worst frame of a scene change: the built-in walk (a new player's welcome, home,
                # farm) and a returning player's changes from home to every room and back.
                worst = 0.0
                for extra in ((), ("--settings", settings, "--script", os.path.join(SCRIPTS, "changes.tavlo"))):
                    cmd, _ = game("--bench", *extra)
                    out, _, _ = peak_mib(cmd, headless_env)
                    worst = max(worst, number(r"scene changes: \d+ frames, worst ([\d.]+)", out, "scene change"))
                fig["change"][0].append(worst)

            if "memory" in only:
                # Peak memory over a tour of every room, offscreen and in a window.
                cmd, _ = game("--settings", settings, "--script", os.path.join(SCRIPTS, "tour.tavlo"))
                _, code, mib = peak_mib(cmd, headless_env)
                if code != 0:
                    sys.exit("compare_bare_sdl: the headless tour failed")
                fig["mem_headless"][0].append(mib)
                _, _, mib = peak_mib(pin + [bare, "busiest", png, font, "10"], headless_env)
                fig["mem_headless"][1].append(mib)
                cmd, _ = game("--settings", settings, "--script", os.path.join(SCRIPTS, "tour.tavlo"), window=True)
                _, code, mib = peak_mib(cmd, window_env)
                if code != 0:
                    sys.exit("compare_bare_sdl: the window tour failed")
                fig["mem_window"][0].append(mib)
                _, _, mib = peak_mib(pin + [bare, "window", png, font, "3"], window_env)
                fig["mem_window"][1].append(mib)
    finally:
        x.terminate()
        x.wait()
        shutil.rmtree(work, ignore_errors=True)

    def show(values, unit):
        if not values:
            return "—"
        return f"{statistics.median(values):.1f}{unit} ({min(values):.1f}–{max(values):.1f})"

    rows = [
        ("cold start to the first drawn title frame, headless", "start", " ms", "ratio", 1.5),
        ("idle home in a window under Xvfb, ambient loops playing, % of one core", "idle_home", "%", "abs", 2.0),
        ("idle farm in a window under Xvfb, ambient loops playing, % of one core", "idle_farm", "%", "abs", 2.0),
        ("idle gacha in a window under Xvfb, ambient loops playing, % of one core", "idle_gacha", "%", "abs", 2.0),
        ("idle home in a window under Xvfb, at rest (30 s without input), % of one core", "rest_home", "%", "abs",
         2.0),
        ("idle farm in a window under Xvfb, at rest (30 s without input), % of one core", "rest_farm", "%", "abs",
         2.0),
        ("idle gacha in a window under Xvfb, at rest (30 s without input), % of one core", "rest_gacha", "%",
         "abs", 2.0),
        ("home with the options popup, frame CPU, software renderer", "busiest", " ms", "abs", 16.7),
        ("worst frame of a scene change (built-in walk and every return home), max", "change", " ms", "max", 33.0),
        ("peak memory, headless tour of every room", "mem_headless", " MiB", "ratio", 1.5),
        ("peak memory, the same tour in a window", "mem_window", " MiB", "ratio", 1.3),
    ]
    pinned = f"pinned to cores {args.cores}" if pin else "not pinned"
    print(f"\nTavlo next to a bare SDL2 program: medians (min–max) of {args.runs} runs, {pinned}\n")
    print("| figure | Tavlo | bare SDL2 | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for title, key, unit, kind, goal in rows:
        ours, theirs = fig[key]
        if not ours:
            continue  # not measured (--only)
        m = statistics.median(ours)
        ratio = m / statistics.median(theirs) if theirs and statistics.median(theirs) > 0 else None
        if kind == "ratio":
            goal_text = f"≤ {goal}×"
            met = ratio is not None and ratio <= goal
        elif kind == "max":
            goal_text = f"max ≤ {goal:g}{unit.strip()}"
            met = max(ours) <= goal
        else:
            goal_text = f"≤ {goal:g}{unit.strip() if unit.strip() != '%' else '%'}"
            met = m <= goal
        ratio_text = f"{ratio:.2f}×" if ratio is not None else "—"
        print(f"| {title} | {show(ours, unit)} | {show(theirs, unit)} | {ratio_text} | {goal_text} | "
              f"{'yes' if met else 'no'} |")


if __name__ == "__main__":
    main()
