<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>mergescreen</name>
    <message id="HUDMsg.MergeFailed">
        <source>The videos could not be merged.</source>
        <translation>The videos could not be merged.</translation>
    </message>
</context>
</TS>
