<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>compressscreen</name>
    <message id="HUDMsg.CompressFailed">
        <source>The video could not be compressed.</source>
        <translation>The video could not be compressed.</translation>
    </message>
    <message id="Task.Compress.Before">
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message id="Task.Compress.After">
        <source>After</source>
        <translation>After</translation>
    </message>
</context>
</TS>
