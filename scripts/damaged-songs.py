#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The damaged-song run: mutates songs (and, now and then, their sample files) into
# a temporary folder and runs each through `hibiki-cli info` and `render`; counts
# crashes (signals, sanitizer reports) and hangs (two minutes without an end).
# Not part of CI; run it with the sanitizer build:
#   scripts/damaged-songs.py build-test/bin/hibiki-cli ../shared/testsongs 400 1
# SONGS holds one folder per kind (mdx, pmd, spc, fmp); crashing and hanging
# inputs are kept in the temporary folder, whose name the last line gives.
import os, random, shutil, subprocess, sys, tempfile
if len(sys.argv) != 5:
    sys.exit('usage: damaged-songs.py HIBIKI-CLI SONGS COUNT SEED')
cli = sys.argv[1]; songs = sys.argv[2]; count = int(sys.argv[3]); seed = int(sys.argv[4])
random.seed(seed)
work = tempfile.mkdtemp(prefix='hibiki-damaged-')
home = os.path.join(work, 'home'); os.makedirs(home)
sources = []
for sub in [x for x in ('mdx', 'pmd', 'spc', 'fmp') if os.path.isdir(os.path.join(songs, x))]:
    d = os.path.join(songs, sub)
    for n in sorted(os.listdir(d)):
        sources.append(os.path.join(d, n))
songfiles = [s for s in sources if s.lower().endswith(('.mdx', '.m', '.m2', '.spc', '.ff', '.ovi', '.opi', '.ozi'))]
bykind = {}
for s_ in songfiles: bykind.setdefault(os.path.basename(os.path.dirname(s_)), []).append(s_)
status = {}
def mutate(b):
    b = bytearray(b)
    kind = random.randrange(6)
    if kind == 0 and b:  # flip bytes
        for _ in range(random.randint(1, 16)):
            b[random.randrange(len(b))] = random.randrange(256)
    elif kind == 1 and b:  # truncate
        b = b[:random.randrange(len(b))]
    elif kind == 2 and b:  # run of 0xFF / 0x00
        at = random.randrange(len(b)); n = random.randint(1, 64)
        b[at:at+n] = bytes([random.choice((0, 0xFF))]) * n
    elif kind == 3 and b:  # copy a block elsewhere
        a = random.randrange(len(b)); n = random.randint(1, 256); c = random.randrange(len(b))
        b[c:c+n] = b[a:a+n]
    elif kind == 4 and b:  # header damage
        for _ in range(random.randint(1, 8)):
            b[random.randrange(min(len(b), 64))] = random.randrange(256)
    else:  # insert random bytes
        at = random.randrange(len(b) + 1)
        b[at:at] = os.urandom(random.randint(1, 128))
    return bytes(b)
crashes = hangs = runs = 0
for i in range(count):
    src = random.choice(bykind[random.choice(sorted(bykind))])
    folder = os.path.join(work, 'song%04d' % i); os.makedirs(folder)
    # the song's sample files travel with it (some damaged too)
    for s in sources:
        if os.path.dirname(s) == os.path.dirname(src) and s != src and s.lower().endswith(('.pdx', '.ppc', '.pps', '.p86', '.pzi', '.pvi', '.ppz')):
            data = open(s, 'rb').read()
            open(os.path.join(folder, os.path.basename(s)), 'wb').write(mutate(data) if random.random() < 0.3 else data)
    dst = os.path.join(folder, os.path.basename(src))
    open(dst, 'wb').write(mutate(open(src, 'rb').read()))
    for args in (['info', dst], ['render', dst, '-o', os.path.join(folder, 'out.wav'), '--max-seconds', '20']):
        runs += 1
        try:
            p = subprocess.run([cli, '--home', home] + args, capture_output=True, timeout=120,
                               env=dict(os.environ, ASAN_OPTIONS='detect_leaks=1'))
            err = p.stderr.decode('utf-8', 'replace')
            key = (os.path.basename(os.path.dirname(src)), args[0], p.returncode)
            status[key] = status.get(key, 0) + 1
            if p.returncode < 0 or p.returncode > 3 or 'Sanitizer' in err or 'runtime error' in err:
                crashes += 1
                keep = os.path.join(work, 'crash%04d%s' % (i, os.path.splitext(dst)[1])); shutil.copy(dst, keep)
                print('CRASH', args[0], keep, p.returncode, err[-600:], flush=True)
        except subprocess.TimeoutExpired:
            hangs += 1
            keep = os.path.join(work, 'hang%04d%s' % (i, os.path.splitext(dst)[1])); shutil.copy(dst, keep)
            print('HANG', args[0], keep, flush=True)
    if i % 50 == 0: print('progress', i, 'runs', runs, 'crashes', crashes, 'hangs', hangs, flush=True)
    shutil.rmtree(folder, ignore_errors=True)
print('status', sorted(status.items()))
print('files', count, 'runs', runs, 'crashes', crashes, 'hangs', hangs, 'work', work)
