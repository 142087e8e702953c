#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole-process render speed of hibiki-cli as a real-time factor: the seconds
of song written divided by the CPU time (user + system) of the run, the median
of several runs, for one build or two builds run in turn.

  bench/process/render_speed.py SONG... --cli BUILD/bin/hibiki-cli
      [--other OTHER/bin/hibiki-cli] [--rate 44100] [--runs 11] [--max-seconds 120]
"""

import argparse
import os
import statistics
import struct
import sys
import tempfile

from process_cpu import cpu_ms


def wav_seconds(path):
    with open(path, "rb") as f:
        head = f.read(44)
    rate = struct.unpack_from("<I", head, 24)[0]
    data = struct.unpack_from("<I", head, 40)[0]
    return data / 4 / rate


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("songs", nargs="+")
    parser.add_argument("--cli", required=True)
    parser.add_argument("--other")
    parser.add_argument("--rate", type=int, default=44100)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--max-seconds", type=int, default=120)
    args = parser.parse_args()
    programs = [os.path.abspath(args.cli)] + ([os.path.abspath(args.other)] if args.other else [])
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        os.mkdir(home)
        out = os.path.join(work, "o.wav")
        print(f"{args.rate} Hz, {args.runs} runs, load {os.getloadavg()[0]:.1f}")
        for song in args.songs:
            argvs = [[p, "--home", home, "render", song, "-o", out, "--rate", str(args.rate),
                      "--max-seconds", str(args.max_seconds)] for p in programs]
            cpu_ms(argvs[0])
            seconds = wav_seconds(out)
            times = [[] for _ in argvs]
            for _ in range(args.runs):
                for i, argv in enumerate(argvs):
                    times[i].append(cpu_ms(argv))
            parts = [f"{seconds / (statistics.median(t) / 1000):.0f}x ({statistics.median(t):.1f} ms)"
                     for t in times]
            print(f"{os.path.basename(song)} ({seconds:.1f} s): " + " | ".join(parts), flush=True)


if __name__ == "__main__":
    main()
