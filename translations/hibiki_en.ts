<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Hibiki</name>
    <message>
        <source>音声デバイスの初期化に失敗しました。&#x0d;
一時的に無音ドライバに切り替えました。</source>
        <translation>Could not initialise the sound device.&#x0d;
Switched to the silent driver for now.</translation>
    </message>
    <message>
        <source>曲ごとの音量をそろえて再生する（ラウドネス正規化）</source>
        <translation>Play every song at the same loudness (loudness normalisation)</translation>
    </message>
    <message>
        <source>変換したときや最後まで再生したときに測った音量（EBU R128）をもとに、曲を -18 LUFS にそろえて再生します。まだ測っていない曲はそのまま再生し、最後まで再生したときに測ります。</source>
        <translation>Plays each song at -18 LUFS by the loudness (EBU R128) measured when it was converted or played to its end. A song not measured yet plays as it is and is measured when it plays to its end.</translation>
    </message>
</context>
</TS>
