<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>online</name>
    <message id="CheckUpdate.Msg.NetworkError">
        <source>Could not reach the update server. Please check your network connection and try again.</source>
        <translation>Could not reach the update server. Please check your network connection and try again.</translation>
    </message>
    <message id="CheckUpdate.Msg.AlreadyLatest">
        <source>You are using the latest version.</source>
        <translation>You are using the latest version.</translation>
    </message>
    <message id="CheckUpdate.Msg.NewVersion">
        <source>A new version of Zorvane is available.</source>
        <translation>A new version of Zorvane is available.</translation>
    </message>
    <message id="CheckUpdate.Msg.IgnoreCurrent">
        <source>Skip This Version</source>
        <translation>Skip This Version</translation>
    </message>
    <message id="Preference.Main.Title">
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message id="Preference.General.TargetFolder.Title">
        <source>Output folder:</source>
        <translation>Output folder:</translation>
    </message>
    <message id="Preference.General.TargetFolder.Default">
        <source>Same folder as the source</source>
        <translation>Same folder as the source</translation>
    </message>
    <message id="Preference.General.TargetFolder.Choose">
        <source>Choose…</source>
        <translation>Choose…</translation>
    </message>
    <message id="Preference.General.TargetFolder.Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="Preference.General.TargetFolder.Message">
        <source>Choose the folder for converted files</source>
        <translation>Choose the folder for converted files</translation>
    </message>
    <message id="Preference.General.TargetFolder.Select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="Preference.General.AfterTask.Title">
        <source>When a task is done:</source>
        <translation>When a task is done:</translation>
    </message>
    <message id="Preference.General.DeleteConvertOriginal">
        <source>Move the source to the Trash after a successful conversion</source>
        <translation>Move the source to the Trash after a successful conversion</translation>
    </message>
    <message id="Preference.General.DeleteCompressOriginal">
        <source>Move the source to the Trash after a successful compression</source>
        <translation>Move the source to the Trash after a successful compression</translation>
    </message>
    <message id="Preference.General.KeepTimestamp">
        <source>Give the output the source's file dates</source>
        <translation>Give the output the source's file dates</translation>
    </message>
    <message id="Preference.General.DefaultVideoFormat">
        <source>Default video format:</source>
        <translation>Default video format:</translation>
    </message>
    <message id="Preference.General.DefaultAudioFormat">
        <source>Default audio format:</source>
        <translation>Default audio format:</translation>
    </message>
    <message id="Preference.General.CompressionStrategy.Title">
        <source>Compression strategy:</source>
        <translation>Compression strategy:</translation>
    </message>
    <message id="Preference.General.CompressionStrategy.BitRate">
        <source>Lower the bit rate</source>
        <translation>Lower the bit rate</translation>
    </message>
    <message id="Preference.General.CompressionStrategy.Resolution">
        <source>Lower the resolution</source>
        <translation>Lower the resolution</translation>
    </message>
    <message id="Preference.General.CompressionStrategy.Tips1">
        <source>Keeps the resolution and sets a bit rate estimated for the source's picture size.</source>
        <translation>Keeps the resolution and sets a bit rate estimated for the source's picture size.</translation>
    </message>
    <message id="Preference.General.CompressionStrategy.Tips2">
        <source>Takes the next smaller resolution; the bit rate follows the new size.</source>
        <translation>Takes the next smaller resolution; the bit rate follows the new size.</translation>
    </message>
    <message id="Preference.General.CompressionMode.Title">
        <source>Compression mode:</source>
        <translation>Compression mode:</translation>
    </message>
    <message id="Preference.General.CompressionMode.Fast">
        <source>Faster</source>
        <translation>Faster</translation>
    </message>
    <message id="Preference.General.CompressionMode.Quality">
        <source>Better quality</source>
        <translation>Better quality</translation>
    </message>
    <message id="Preference.General.CompressionMode.Tips1">
        <source>Encodes to a target bit rate: quick, with a predictable size.</source>
        <translation>Encodes to a target bit rate: quick, with a predictable size.</translation>
    </message>
    <message id="Preference.General.CompressionMode.Tips2">
        <source>Encodes at a constant quality: slower, with a steadier picture.</source>
        <translation>Encodes at a constant quality: slower, with a steadier picture.</translation>
    </message>
    <message id="Preference.General.PreviewDuration.Title">
        <source>Preview length:</source>
        <translation>Preview length:</translation>
    </message>
    <message id="Preference.General.PreviewDuration.Seconds">
        <source>%1 seconds</source>
        <translation>%1 seconds</translation>
    </message>
    <message id="Preference.General.MaxVideoTasks">
        <source>Video tasks at a time:</source>
        <translation>Video tasks at a time:</translation>
    </message>
    <message id="Preference.General.MaxAudioTasks">
        <source>Audio tasks at a time:</source>
        <translation>Audio tasks at a time:</translation>
    </message>
    <message id="Preference.Permission.Title">
        <source>Whole disk:</source>
        <translation>Whole disk:</translation>
    </message>
    <message id="Preference.Permission.Tips">
        <source>With access to the whole disk, Zorvane does not ask for each output folder.</source>
        <translation>With access to the whole disk, Zorvane does not ask for each output folder.</translation>
    </message>
    <message id="Preference.Permission.EnableHomeFolderBtn">
        <source>Allow Access to the Whole Disk</source>
        <translation>Allow Access to the Whole Disk</translation>
    </message>
    <message id="Preference.Permission.DisableHomeFolderBtn">
        <source>Withdraw Access to the Whole Disk</source>
        <translation>Withdraw Access to the Whole Disk</translation>
    </message>
    <message id="Preference.Permission.Prompt">
        <source>Allow Access</source>
        <translation>Allow Access</translation>
    </message>
</context>
</TS>
