<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>mergescreen</name>
    <message id="HUDMsg.MergeFailed">
        <source>The videos could not be merged.</source>
        <translation>The videos could not be merged.</translation>
    </message>
    <message id="HUDMsg.MergeNoTemporaryFolder">
        <source>The videos cannot be merged: no private temporary folder can be made in the application's cache folder. Check that it is a folder you can write, not a link.</source>
        <translation>The videos cannot be merged: no private temporary folder can be made in the application's cache folder. Check that it is a folder you can write, not a link.</translation>
    </message>
</context>
</TS>
