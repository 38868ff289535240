<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>core</name>
    <message id="Menu.Title.Window.Main">
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message id="LeftMenu.Main.Title.ConvertVideo">
        <source>Convert Video</source>
        <translation>Convert Video</translation>
    </message>
    <message id="LeftMenu.Main.Title.CompressVideo">
        <source>Compress Video</source>
        <translation>Compress Video</translation>
    </message>
    <message id="LeftMenu.Main.Title.MergeVideo">
        <source>Merge Video</source>
        <translation>Merge Video</translation>
    </message>
    <message id="LeftMenu.Main.Title.ConvertAudio">
        <source>Convert Audio</source>
        <translation>Convert Audio</translation>
    </message>
    <message id="LeftMenu.Main.Title.RecordVideo">
        <source>Screen Recorder</source>
        <translation>Screen Recorder</translation>
    </message>
    <message id="LeftMenu.Main.Title.Toolbox">
        <source>Toolbox</source>
        <translation>Toolbox</translation>
    </message>
    <message id="Format.Property.Auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="Format.Property.Original">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="Task.Audio.Mode.Stereo">
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message id="Task.Audio.Mode.Mono">
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message id="Alert.Yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="Alert.No">
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
</TS>
