<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>appshell</name>
    <message id="Alert.Task.Title.QuitAppRunning">
        <source>Conversions are still running. Quit Zorvane?</source>
        <translation>Conversions are still running. Quit Zorvane?</translation>
    </message>
    <message id="Alert.Task.QuitAppRunning">
        <source>Quitting stops the running conversions and deletes their unfinished output files.</source>
        <translation>Quitting stops the running conversions and deletes their unfinished output files.</translation>
    </message>
    <message id="MenuBar.About">
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message id="MenuBar.About.Text">
        <source>Converts, compresses and joins video and audio files.</source>
        <translation>Converts, compresses and joins video and audio files.</translation>
    </message>
    <message id="MenuBar.Preferences">
        <source>Preferences…</source>
        <translation>Preferences…</translation>
    </message>
    <message id="MenuBar.CheckUpdate">
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message id="MenuBar.Quit">
        <source>Quit %1</source>
        <translation>Quit %1</translation>
    </message>
    <message id="MenuBar.File">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="MenuBar.File.CloseWindow">
        <source>Close Window</source>
        <translation>Close Window</translation>
    </message>
    <message id="MenuBar.Edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="MenuBar.Edit.Undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="MenuBar.Edit.Redo">
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message id="MenuBar.Edit.Cut">
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message id="MenuBar.Edit.Copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="MenuBar.Edit.Paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="MenuBar.Edit.SelectAll">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message id="MenuBar.Window">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="MenuBar.Window.Minimize">
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message id="MenuBar.Window.Zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="MenuBar.Help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="MenuBar.SupportSite">
        <source>%1 Support Website</source>
        <translation>%1 Support Website</translation>
    </message>
    <message id="MenuBar.Rating">
        <source>Rate %1</source>
        <translation>Rate %1</translation>
    </message>
    <message id="MenuBar.ContactUs">
        <source>Contact Us</source>
        <translation>Contact Us</translation>
    </message>
    <message id="MenuBar.Feedback">
        <source>Send Feedback…</source>
        <translation>Send Feedback…</translation>
    </message>
    <message id="MenuBar.MoreTools">
        <source>More Tools</source>
        <translation>More Tools</translation>
    </message>
    <message id="RecordVideo.Title">
        <source>Record your screen</source>
        <translation>Record your screen</translation>
    </message>
    <message id="RecordVideo.Description">
        <source>Capture the whole screen, a window or an area, with system sound and your microphone, and save it as a video ready to convert.</source>
        <translation>Capture the whole screen, a window or an area, with system sound and your microphone, and save it as a video ready to convert.</translation>
    </message>
    <message id="RecordVideo.Download">
        <source>Get Screen Recorder</source>
        <translation>Get Screen Recorder</translation>
    </message>
    <message id="Toolbox.Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="Promote.Title.Player">
        <source>Media Player</source>
        <translation>Media Player</translation>
    </message>
    <message id="Promote.Description.Player">
        <source>Plays almost every video and audio format, with subtitles and playlists.</source>
        <translation>Plays almost every video and audio format, with subtitles and playlists.</translation>
    </message>
    <message id="Promote.Title.Recorder">
        <source>Screen Recorder</source>
        <translation>Screen Recorder</translation>
    </message>
    <message id="Promote.Description.Recorder">
        <source>Records the screen, a window or an area with sound.</source>
        <translation>Records the screen, a window or an area with sound.</translation>
    </message>
    <message id="Promote.Title.Downloader">
        <source>Video Downloader</source>
        <translation>Video Downloader</translation>
    </message>
    <message id="Promote.Description.Downloader">
        <source>Saves videos from web pages for watching offline.</source>
        <translation>Saves videos from web pages for watching offline.</translation>
    </message>
    <message id="Promote.Title.Editor">
        <source>Video Editor</source>
        <translation>Video Editor</translation>
    </message>
    <message id="Promote.Description.Editor">
        <source>Trims, crops and joins clips, and adds titles and music.</source>
        <translation>Trims, crops and joins clips, and adds titles and music.</translation>
    </message>
    <message id="Promote.Title.Photos">
        <source>Photo Resizer</source>
        <translation>Photo Resizer</translation>
    </message>
    <message id="Promote.Description.Photos">
        <source>Resizes, converts and renames many pictures at once.</source>
        <translation>Resizes, converts and renames many pictures at once.</translation>
    </message>
    <message id="Promote.Title.Voice">
        <source>Voice Recorder</source>
        <translation>Voice Recorder</translation>
    </message>
    <message id="Promote.Description.Voice">
        <source>Records voice memos and meetings in clear sound.</source>
        <translation>Records voice memos and meetings in clear sound.</translation>
    </message>
    <message id="Promote.Title.Cleaner">
        <source>Disk Cleaner</source>
        <translation>Disk Cleaner</translation>
    </message>
    <message id="Promote.Description.Cleaner">
        <source>Finds large and duplicate files and frees disk space.</source>
        <translation>Finds large and duplicate files and frees disk space.</translation>
    </message>
    <message id="Promote.Title.Pdf">
        <source>PDF Converter</source>
        <translation>PDF Converter</translation>
    </message>
    <message id="Promote.Description.Pdf">
        <source>Turns PDF files into documents, pictures and text.</source>
        <translation>Turns PDF files into documents, pictures and text.</translation>
    </message>
    <message id="Rating.Message">
        <source>Do you enjoy Zorvane? Tell us what you think, or rate it in the store.</source>
        <translation>Do you enjoy Zorvane? Tell us what you think, or rate it in the store.</translation>
    </message>
    <message id="Rating.Feedback">
        <source>Send Feedback</source>
        <translation>Send Feedback</translation>
    </message>
    <message id="Rating.Like">
        <source>Rate Zorvane</source>
        <translation>Rate Zorvane</translation>
    </message>
    <message id="HUDMsg.OpenAppFailed">
        <source>%1 could not be started.</source>
        <translation>%1 could not be started.</translation>
    </message>
    <message id="HUDMsg.OpenPageFailed">
        <source>No browser could open %1</source>
        <translation>No browser could open %1</translation>
    </message>
    <message id="HUDMsg.OpenMailFailed">
        <source>No mail program could write to %1</source>
        <translation>No mail program could write to %1</translation>
    </message>
</context>
</TS>
