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
</context>
</TS>
