<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>services</name>
    <message id="Folder.ChooseAnother.Title">
        <source>Choose Another Output Folder</source>
        <translation>Choose Another Output Folder</translation>
    </message>
    <message id="Folder.ChooseAnother.Confirm">
        <source>Choose</source>
        <translation>Choose</translation>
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
