#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's texts in its sources: every Japanese text has its English in the
translation file, and no text names a Windows facility (Hibiki.exe, DirectSound,
ASIO, .dll, WinAMP) where this platform uses another.

usage: program_texts_test.py SOURCE_DIR"""
import html
import os
import re
import sys

# Literals that are not texts: conversion tables, font and face names, the
# settings file's version line, debug lines of the streaming device.
NOT_TEXTS = {
    "util/Cp932Text.cpp", "util/IniText.cpp", "engine/devices/StreamBuffer.cpp",
}
NOT_TEXT_LITERALS = {
    "ＭＳ 明朝", "ＭＳ ゴシック", "明朝", "◎", "↑", "↓", "○ ", "× ", "△ ",
    "チャンネル番号%dは無効です、%d～%dの範囲で指定してください", "バッファ更新イベント送信",
    # the libraries' own credit lines
    "FMP for Windows 「FMPWin」\r\n", "PMD for Windows 「PMDWin」\r\n",
}
WINDOWS_NAMES = ["Hibiki.exe", "DirectSound", "Direct-Sound", "ASIO", ".dll", ".DLL", "WinAMP", "Winamp"]
# Names of code and settings that hold such a word and are not shown.
NOT_SHOWN = re.compile(r'TermLog\(|^\s*#include|"Current"|kSettingsCurrent|"WinAMPDSPPlugin"|"OutAsio"', re.M)

def literals(src):
    out=[]; i=0; n=len(src)
    pending=None; pend_start=None
    while i<n:
        c=src[i]
        if src.startswith('//',i):
            j=src.find('\n',i); i = n if j<0 else j; continue
        if src.startswith('/*',i):
            j=src.find('*/',i); i = n if j<0 else j+2; continue
        if c=="'" :
            # char literal
            j=i+1
            while j<n and src[j]!="'":
                j+= 2 if src[j]=='\\' else 1
            i=j+1; continue
        if c=='"' or (src.startswith('u8"',i) and (i==0 or not (src[i-1].isalnum() or src[i-1]=='_'))) or (src.startswith('R"',i) and (i==0 or not (src[i-1].isalnum() or src[i-1]=='_'))):
            raw = src.startswith('R"',i)
            if src.startswith('u8"',i): i+=2
            if raw:
                m=re.match(r'R"([^(]*)\(',src[i:])
                delim=')'+m.group(1)+'"'
                j=src.find(delim,i+m.end())
                s=src[i+m.end():j]; i=j+len(delim)
            else:
                j=i+1; buf=[]
                while src[j]!='"':
                    if src[j]=='\\':
                        e=src[j+1]
                        if e=='n': buf.append('\n'); j+=2
                        elif e=='r': buf.append('\r'); j+=2
                        elif e=='t': buf.append('\t'); j+=2
                        elif e=='x':
                            m=re.match(r'[0-9a-fA-F]+',src[j+2:]); buf.append(chr(int(m.group(0),16))); j+=2+len(m.group(0))
                        elif e in '01234567':
                            m=re.match(r'[0-7]{1,3}',src[j+1:]); buf.append(chr(int(m.group(0),8))); j+=1+len(m.group(0))
                        else: buf.append(e); j+=2
                    else:
                        buf.append(src[j]); j+=1
                s=''.join(buf); i=j+1
            line=src.count('\n',0,i)+1
            if pending is not None:
                pending+=s
            else:
                pending=s; pend_start=line
            # lookahead for adjacent literal
            k=i
            while k<n and src[k] in ' \t\r\n': k+=1
            if k<n and (src[k]=='"' or src.startswith('u8"',k)):
                i=k; continue
            out.append((pend_start,pending)); pending=None
            continue
        i+=1
    return out


def translations(path):
    text = open(path, encoding="utf-8").read()
    # lupdate writes control characters as <byte value="xd"/>
    text = re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: "&#x" + m.group(1) + ";", text)
    sources = set()
    for m in re.finditer(r"<source>(.*?)</source>", text, re.S):
        sources.add(html.unescape(m.group(1)))
    return sources


def main():
    root = sys.argv[1]
    sources = translations(os.path.join(root, "translations", "hibiki_en.ts"))
    failures = []
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, os.path.join(root, "src"))
            text = open(path, encoding="utf-8").read()
            lines = text.split("\n")
            for line, literal in literals(text):
                # the literal's line and the one before (a declaration broken before it)
                source_line = "\n".join(lines[max(0, line - 2):line])
                if not NOT_SHOWN.search(source_line):
                    for word in WINDOWS_NAMES:
                        if word in literal:
                            failures.append(f"{rel}:{line}: names {word}: {literal!r}")
                if rel in NOT_TEXTS or literal in NOT_TEXT_LITERALS:
                    continue
                if not any(0x3000 <= ord(c) <= 0x30FF or 0x4E00 <= ord(c) <= 0x9FFF or
                           0xFF00 <= ord(c) <= 0xFFEF for c in literal):
                    continue
                # the colour picker's named colours: "RRGGBB name"
                shown = literal[7:] if re.match(r"^[0-9A-F]{6} ", literal) else literal
                if shown not in sources:
                    failures.append(f"{rel}:{line}: no English in translations/hibiki_en.ts: {literal!r}")
    for word in WINDOWS_NAMES:
        for s in sources:
            if word in s:
                failures.append(f"translations/hibiki_en.ts: names {word}: {s!r}")
    for f in failures:
        print(f)
    print(f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
