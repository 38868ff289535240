<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>shell</name>
    <message id="MainUI.Action.AddFile">
        <source>Add Files</source>
        <translation>Add Files</translation>
    </message>
    <message id="MainUI.Action.AddFolder">
        <source>Add Folder</source>
        <translation>Add Folder</translation>
    </message>
    <message id="MainUI.Action.StartAll">
        <source>Start All</source>
        <translation>Start All</translation>
    </message>
    <message id="MainUI.Action.Start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="MainUI.Action.CancelAll">
        <source>Cancel All</source>
        <translation>Cancel All</translation>
    </message>
    <message id="MainUI.Action.ModifyAll">
        <source>Modify All</source>
        <translation>Modify All</translation>
    </message>
    <message id="MainUI.Action.Modify">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="MainUI.Action.DeleteAll">
        <source>Delete All</source>
        <translation>Delete All</translation>
    </message>
    <message id="MainUI.SelectAllLabel.Title">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
</TS>
