<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Hibiki</name>
    <message>
        <source>出力先「%1」が見つかりません。&#x0d;
既定の出力で再生します。</source>
        <translation>The output “%1” is not there.&#x0d;
Playing on the default output.</translation>
    </message>
    <message>
        <source>出力先 (PortAudio)</source>
        <translation>Output (PortAudio)</translation>
    </message>
    <message>
        <source>PortAudioデバイスで再生する出力先です。「既定の出力」はシステムの設定に従います。</source>
        <translation>Where the PortAudio device plays. “Default output” follows the system’s setting.</translation>
    </message>
    <message>
        <source>既定の出力</source>
        <translation>Default output</translation>
    </message>
    <message>
        <source>既定の出力 (%1)</source>
        <translation>Default output (%1)</translation>
    </message>
    <message>
        <source>%1（見つかりません）</source>
        <translation>%1 (not found)</translation>
    </message>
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
