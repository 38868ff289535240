<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>audioscreen</name>
    <message id="Task.Drop.Audio">
        <source>Drop audio files or folders here, or add them</source>
        <translation>Drop audio files or folders here, or add them</translation>
    </message>
    <message id="HUDMsg.LoadingAudio">
        <source>Loading audio files…</source>
        <translation>Loading audio files…</translation>
    </message>
</context>
</TS>
