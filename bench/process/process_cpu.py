# SPDX-License-Identifier: GPL-3.0-or-later
"""The CPU time of a whole process, shared by the whole-process benchmarks."""

import os
import sys


def cpu_ms(argv, env=None):
    """Runs argv to its end; its CPU time (user + system) in milliseconds.

    posix_spawn starts it without copying this process first, so the time is
    the program's own from exec on."""
    pid = os.posix_spawn(argv[0], argv, env if env is not None else os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                       (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit(f"{' '.join(argv)} failed (status {status})")
    return (usage.ru_utime + usage.ru_stime) * 1000.0
