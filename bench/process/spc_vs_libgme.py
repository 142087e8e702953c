#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole-process speed of hibiki-cli rendering SPC dumps against libgme's
smallest program (spc_gme_render, built beside the oracle tests): both render
the same seconds at the same rate, the dump's tag length switched off, run in
turn (interleaved pairs) so that a shared machine's load weighs on both alike.

  bench/process/spc_vs_libgme.py BUILD/bin DUMP.spc... [--rate 32000] [--pairs 11]
      [--seconds 60] [--callgrind]

Prints per dump the median CPU time (user + system) of each side, the median
of the pair ratios (libgme / ours: above 1 means faster than libgme) with its
range, and with --callgrind the instructions of one run of each side.
"""

import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile

from process_cpu import cpu_ms

SETTINGS = "[SystemConfig]\nID=Hibiki\nVersion=1.10\n[SPC]\nEnabledID666Length=0\n"


def instructions(argv, work):
    out = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv,
                   capture_output=True, check=True)
    with open(out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", help="the build's bin folder (hibiki-cli, spc_gme_render)")
    parser.add_argument("dumps", nargs="+")
    parser.add_argument("--rate", type=int, default=32000)
    parser.add_argument("--pairs", type=int, default=11)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--callgrind", action="store_true")
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.bin, "hibiki-cli"))
    gme = os.path.abspath(os.path.join(args.bin, "spc_gme_render"))

    ratios_of_dumps = []
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        os.mkdir(home)
        with open(os.path.join(home, "Hibiki.ini"), "w") as f:
            f.write(SETTINGS)
        print(f"{args.seconds} s at {args.rate} Hz, {args.pairs} interleaved pairs, "
              f"load {os.getloadavg()[0]:.1f}")
        for dump in args.dumps:
            ours_argv = [cli, "--home", home, "render", dump, "-o", os.path.join(work, "o.wav"),
                         "--rate", str(args.rate), "--max-seconds", str(args.seconds)]
            gme_argv = [gme, dump, os.path.join(work, "g.raw"), "--seconds", str(args.seconds),
                        "--rate", str(args.rate)]
            cpu_ms(ours_argv)
            cpu_ms(gme_argv)
            ours, theirs, ratios = [], [], []
            for _ in range(args.pairs):
                a = cpu_ms(ours_argv)
                b = cpu_ms(gme_argv)
                ours.append(a)
                theirs.append(b)
                ratios.append(b / a)
            ratio = statistics.median(ratios)
            ratios_of_dumps.append(ratio)
            line = (f"{os.path.basename(dump)}: ours {statistics.median(ours):.1f} ms, "
                    f"libgme {statistics.median(theirs):.1f} ms, ratio {ratio:.3f} "
                    f"({min(ratios):.3f}-{max(ratios):.3f})")
            if args.callgrind:
                line += (f"; instructions ours {instructions(ours_argv, work) / 1e6:.0f} M, "
                         f"libgme {instructions(gme_argv, work) / 1e6:.0f} M")
            print(line, flush=True)
        geo = math.exp(sum(math.log(r) for r in ratios_of_dumps) / len(ratios_of_dumps))
        print(f"geometric mean of the ratios: {geo:.3f}; load {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
