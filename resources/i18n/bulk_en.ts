<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>bulk</name>
    <message id="Alert.Task.DeleteAllRunning">
        <source>Some of the selected tasks are running. Stop them and delete all selected tasks?</source>
        <translation>Some of the selected tasks are running. Stop them and delete all selected tasks?</translation>
    </message>
    <message id="Alert.Title.VideoDetected">
        <source>What would you like to do with the videos?</source>
        <translation>What would you like to do with the videos?</translation>
    </message>
    <message id="ModifyAll.Menu.SelectFormat">
        <source>Choose a Format for All</source>
        <translation>Choose a Format for All</translation>
    </message>
    <message id="ModifyAll.Menu.EditFormat">
        <source>Edit the Shared Format</source>
        <translation>Edit the Shared Format</translation>
    </message>
    <message id="MainUI.Action.Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="MainUI.Action.ContactUs">
        <source>Contact Us</source>
        <translation>Contact Us</translation>
    </message>
    <message id="MainUI.Action.Feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
</context>
</TS>
