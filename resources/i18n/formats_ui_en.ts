<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>formats_ui</name>
    <message id="Format.Type.Video">
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message id="Format.Type.Audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="Format.Type.Device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="Format.Type.Social">
        <source>Social</source>
        <translation>Social</translation>
    </message>
    <message id="Format.Video.Framerate">
        <source>Frame rate: %1</source>
        <translation>Frame rate: %1</translation>
    </message>
    <message id="Format.Video.Resolution">
        <source>Resolution: %1</source>
        <translation>Resolution: %1</translation>
    </message>
    <message id="Format.Video.VideoEncoder">
        <source>Video: %1</source>
        <translation>Video: %1</translation>
    </message>
    <message id="Format.Video.AudioEncoder">
        <source>Audio: %1</source>
        <translation>Audio: %1</translation>
    </message>
    <message id="Format.Audio.AudioEncoder">
        <source>Encoder: %1</source>
        <translation>Encoder: %1</translation>
    </message>
    <message id="Format.Audio.Soundtrack">
        <source>Channels: %1</source>
        <translation>Channels: %1</translation>
    </message>
    <message id="Format.Audio.Bitrate">
        <source>Bit rate: %1</source>
        <translation>Bit rate: %1</translation>
    </message>
    <message id="Format.Audio.SampleRate">
        <source>Sample rate: %1</source>
        <translation>Sample rate: %1</translation>
    </message>
    <message id="MediaFormat.Custom.Title">
        <source>Custom…</source>
        <translation>Custom…</translation>
    </message>
    <message id="MediaFormat.Custom.Resolution.Width">
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message id="MediaFormat.Custom.Resolution.Height">
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message id="Format.Property.FileSize.Value">
        <source>Estimated size: %1 (saves %2)</source>
        <translation>Estimated size: %1 (saves %2)</translation>
    </message>
    <message id="Format.Property.FileSize.SizeOnly">
        <source>Estimated size: %1</source>
        <translation>Estimated size: %1</translation>
    </message>
    <message id="FormatEditor.Button.Confirm">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="FormatEditor.Button.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="FormatEditor.Button.BackToList">
        <source>Back to list</source>
        <translation>Back to list</translation>
    </message>
    <message id="FormatEditor.Label.VideoEncoder">
        <source>Video encoder</source>
        <translation>Video encoder</translation>
    </message>
    <message id="FormatEditor.Label.Resolution">
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message id="FormatEditor.Label.FrameRate">
        <source>Frame rate</source>
        <translation>Frame rate</translation>
    </message>
    <message id="FormatEditor.Label.VideoBitRate">
        <source>Video bit rate</source>
        <translation>Video bit rate</translation>
    </message>
    <message id="FormatEditor.Label.AudioEncoder">
        <source>Audio encoder</source>
        <translation>Audio encoder</translation>
    </message>
    <message id="FormatEditor.Label.AudioMode">
        <source>Channels</source>
        <translation>Channels</translation>
    </message>
    <message id="FormatEditor.Label.SampleRate">
        <source>Sample rate</source>
        <translation>Sample rate</translation>
    </message>
    <message id="FormatEditor.Label.AudioBitRate">
        <source>Audio bit rate</source>
        <translation>Audio bit rate</translation>
    </message>
    <message id="FormatEditor.Label.Kbps">
        <source>Kbps</source>
        <translation>Kbps</translation>
    </message>
    <message id="FormatEditor.Label.Quality">
        <source>Bit rate (Kbps)</source>
        <translation>Bit rate (Kbps)</translation>
    </message>
    <message id="FormatEditor.Label.CompressMode">
        <source>Encoder</source>
        <translation>Encoder</translation>
    </message>
    <message id="FormatEditor.Compress.Title">
        <source>Compression settings</source>
        <translation>Compression settings</translation>
    </message>
    <message id="FormatEditor.CompressMode.BitRate">
        <source>Target bit rate</source>
        <translation>Target bit rate</translation>
    </message>
    <message id="FormatEditor.CompressMode.Automatic">
        <source>Constant quality (automatic)</source>
        <translation>Constant quality (automatic)</translation>
    </message>
</context>
</TS>
