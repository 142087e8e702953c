#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole-process start-up cost of hibiki-cli: the CPU time (user + system) of
rendering one second of a song, the median of many runs, and the libraries the
run maps.

  bench/process/startup_cost.py BUILD/bin/hibiki-cli SONG [--runs 101]
      [--other OTHER/hibiki-cli] [--seconds 1]

With --other the two programs run interleaved (one run of each in turn), so
that the load of a shared machine weighs on both alike; the report gives each
median and the median of the pair ratios.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from process_cpu import cpu_ms

# Libraries rendering must not load: output devices, FFT, effects, network, GUI.
UNUSED_BY_RENDER = ("libportaudio", "libjack", "libasound", "libfftw3", "libcurl", "liblilv",
                    "libQt6")


def render_argv(cli, home, song, out, seconds):
    return [cli, "--home", home, "render", song, "-o", out, "--max-seconds", str(seconds)]


def loaded_libraries(argv):
    env = dict(os.environ, LD_DEBUG="files")
    run = subprocess.run(argv, env=env, capture_output=True, text=True, check=False)
    names = set()
    for line in run.stderr.splitlines():
        at = line.find("file=")
        if at >= 0:
            names.add(os.path.basename(line[at + 5:].split()[0]))
    return sorted(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli")
    parser.add_argument("song")
    parser.add_argument("--other", help="a second hibiki-cli, run interleaved with the first")
    parser.add_argument("--runs", type=int, default=101)
    parser.add_argument("--seconds", type=float, default=1)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        os.mkdir(home)
        out = os.path.join(work, "out.wav")
        programs = [args.cli] + ([args.other] if args.other else [])
        argvs = [render_argv(os.path.abspath(p), home, args.song, out, args.seconds)
                 for p in programs]
        for argv in argvs:  # warm the page cache and the settings folder
            cpu_ms(argv)
        times = [[] for _ in argvs]
        for _ in range(args.runs):
            for i, argv in enumerate(argvs):
                times[i].append(cpu_ms(argv))

        print(f"render {os.path.basename(args.song)}, {args.seconds:g} s, {args.runs} runs, "
              f"load {os.getloadavg()[0]:.1f}")
        for program, t in zip(programs, times):
            q = statistics.quantiles(t, n=4)
            print(f"  {program}: median {statistics.median(t):.2f} ms CPU "
                  f"(quartiles {q[0]:.2f}-{q[2]:.2f})")
        if args.other:
            ratios = [b / a for a, b in zip(times[0], times[1])]
            print(f"  other / first: median {statistics.median(ratios):.3f}")
        for program, argv in zip(programs, argvs):
            libs = loaded_libraries(argv)
            unused = [l for l in libs if l.startswith(UNUSED_BY_RENDER)]
            print(f"  {program}: {len(libs)} files mapped"
                  + (f"; loaded though unused: {', '.join(unused)}" if unused else
                     "; none of the device, FFT, effect, network or GUI libraries"))


if __name__ == "__main__":
    main()
