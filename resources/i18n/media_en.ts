<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>media</name>
    <message id="Task.Media.Property.Unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="Task.Media.Property.UnknownArtist">
        <source>Unknown Artist</source>
        <translation>Unknown Artist</translation>
    </message>
    <message id="Task.Media.Property.UnknownAlbum">
        <source>Unknown Album</source>
        <translation>Unknown Album</translation>
    </message>
    <message id="Task.Media.Audio.Track">
        <source>Track </source>
        <translation>Track </translation>
    </message>
    <message id="Task.Media.Subtitle.Internal">
        <source>Subtitle</source>
        <translation>Subtitle</translation>
    </message>
</context>
</TS>
