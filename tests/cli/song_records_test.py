#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""hibiki-cli info --json and list --json (of a folder and of a playlist) against
the song record schema: a song of each format (the demo MDX and FMP songs, the PMD and SPC test songs when
present), control characters in names kept escaped, the lengths and composers (null in
list records, which do not open the songs), and the loudness when asked for."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def load_validator(schema):
    try:
        import jsonschema
    except ImportError:
        return None
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def run(cli, home, *args):
    result = subprocess.run([cli, "--home", home, *args], capture_output=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError(f"{args}: exit {result.returncode}: {result.stderr!r}")
    run.stderr = result.stderr
    return result.stdout


def records(output):
    # Every byte below 0x20 but the line feeds must have been escaped.
    assert all(b >= 0x20 or b == 0x0A for b in output), f"raw control byte in {output!r}"
    text = output.decode("utf-8")
    return [json.loads(line) for line in text.splitlines() if line]


def main():
    cli, schema_path, demo, songs = sys.argv[1:5]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = load_validator(schema)
    if validator is None:
        print("python3-jsonschema is not installed")
        return SKIP

    cases = [  # song, driver, bank kind or None, composer
        (os.path.join(demo, "02_drums.mdx"), "Kagura", "PDX", ""),
        (os.path.join(demo, "04_steps.ovi"), "FMP", None, ""),
        (os.path.join(songs, "pmd", "SAMPLE2.M"), "PMD", None, "M.Kajihara"),
        (os.path.join(songs, "spc", "smbcastle.spc"), "SPC", None, ""),
        (os.path.join(songs, "spc", "bar.spc"), "SPC", None, "Yoshikatsu & Kyouko Sakai (Blue"),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as home:
        for song, driver, bank, composer in cases:
            if not os.path.exists(song):
                print(f"skipped (absent): {song}")
                continue
            (record,) = records(run(cli, home, "info", song, "--json"))
            errors = [e.message for e in validator.iter_errors(record)]
            if errors:
                failures.append(f"{song}: {errors}")
                continue
            if record["driver"] != driver or record["path"] != song:
                failures.append(f"{song}: {record['driver']} {record['path']}")
            if record["composer"] != composer:
                failures.append(f"{song}: composer {record['composer']!r}")
            if not record["length_ms"]:
                failures.append(f"{song}: no length")
            if not isinstance(record["banks"], list) or not isinstance(record["comment"], str):
                failures.append(f"{song}: banks {record['banks']!r}, comment {record['comment']!r}")
            if bank is not None and not any(b["kind"] == bank and b["found"] for b in record["banks"]):
                failures.append(f"{song}: no {bank} found: {record['banks']}")

        # The loudness of a render, asked for.
        (measured,) = records(run(cli, home, "info", os.path.join(demo, "02_drums.mdx"), "--json", "--loudness"))
        failures += [f"loudness: {e.message}" for e in validator.iter_errors(measured)]
        loudness = measured.get("loudness")
        if not loudness or abs(loudness["replaygain_track_gain_db"] - (-18 - loudness["integrated_lufs"])) > 0.011:
            failures.append(f"loudness: {measured}")

        # A folder with a control character in a song's name.
        folder = os.path.join(home, "list")
        os.makedirs(folder)
        odd = os.path.join(folder, "a\x1b[2Jb.mdx")
        shutil.copy(os.path.join(demo, "02_drums.mdx"), odd)
        shutil.copy(os.path.join(demo, "hibikidr.pdx"), folder)
        listed = records(run(cli, home, "list", folder, "--json"))
        for record in listed:
            failures += [f"list: {e.message}" for e in validator.iter_errors(record)]
            # A list does not open its songs: what only the driver reads is "not
            # read" (null), never an empty value that reads as "names none".
            unread = {k: record[k] for k in ("comment", "composer", "length_ms", "loop_length_ms", "banks")}
            if any(v is not None for v in unread.values()):
                failures.append(f"list: read without the driver: {unread}")
        if [r["path"] for r in listed] != [odd]:
            failures.append(f"list: {listed}")
        (info,) = records(run(cli, home, "info", odd, "--json"))
        if info["path"] != odd:
            failures.append(f"info of {odd!r}: {info}")

        # A playlist: relative, absolute and missing entries, listed in its order.
        playlist = os.path.join(home, "lists", "mixed.m3u8")
        os.makedirs(os.path.dirname(playlist))
        fmp = os.path.abspath(os.path.join(demo, "04_steps.ovi"))
        with open(playlist, "w", encoding="utf-8") as f:
            f.write(f"#EXTM3U\n#EXTINF:-1,odd\n../list/{os.path.basename(odd)}\nmissing.mdx\n{fmp}\n")
        rows = records(run(cli, home, "list", playlist, "--json"))
        for record in rows:
            failures += [f"playlist: {e.message}" for e in validator.iter_errors(record)]
            if any(record[k] is not None for k in ("comment", "composer", "banks")):
                failures.append(f"playlist: read without the driver: {record}")
        if [r["path"] for r in rows] != [odd, fmp]:
            failures.append(f"playlist rows: {rows}")
        if b"missing: missing.mdx" not in run.stderr:
            failures.append(f"playlist: no message of the missing entry: {run.stderr!r}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
