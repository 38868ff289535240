<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>services</name>
    <message id="Preference.Folder.DefaultTargetFolder">
        <source>Choose the folder where Zorvane may save its output files</source>
        <translation>Choose the folder where Zorvane may save its output files</translation>
    </message>
    <message id="Preference.General.Grant.Prompt">
        <source>Grant Access</source>
        <translation>Grant Access</translation>
    </message>
    <message id="Notification.ConvertVideo.Succeed">
        <source>Video converted</source>
        <translation>Video converted</translation>
    </message>
    <message id="Notification.CompressVideo.Succeed">
        <source>Video compressed</source>
        <translation>Video compressed</translation>
    </message>
    <message id="Notification.ConvertAudio.Succeed">
        <source>Audio converted</source>
        <translation>Audio converted</translation>
    </message>
</context>
</TS>
