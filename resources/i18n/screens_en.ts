<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>screens</name>
    <message id="Task.Drop.AddFiles">
        <source>Add Files</source>
        <translation>Add Files</translation>
    </message>
    <message id="Task.Drop.Video">
        <source>Drop video files or folders here, or add them</source>
        <translation>Drop video files or folders here, or add them</translation>
    </message>
    <message id="HUDMsg.AddAudioToVideo">
        <source>These are audio files. Add them on the Convert Audio page.</source>
        <translation>These are audio files. Add them on the Convert Audio page.</translation>
    </message>
    <message id="HUDMsg.AddVideoToAudio">
        <source>These are video files. Add them on a video page.</source>
        <translation>These are video files. Add them on a video page.</translation>
    </message>
    <message id="HUDMsg.Copyrighted">
        <source>Some files were left out: copy-protected files cannot be converted.</source>
        <translation>Some files were left out: copy-protected files cannot be converted.</translation>
    </message>
    <message id="HUDMsg.LoadingVideo">
        <source>Loading videos…</source>
        <translation>Loading videos…</translation>
    </message>
    <message id="HUDMsg.FileNotFound">
        <source>File not found: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message id="HUDMsg.NotRegularFile">
        <source>%1 is not a regular file (a pipe, a socket or a device) and cannot be added.</source>
        <translation>%1 is not a regular file (a pipe, a socket or a device) and cannot be added.</translation>
    </message>
    <message id="HUDMsg.LoadingFailed">
        <source>Cannot read the media information of %1</source>
        <translation>Cannot read the media information of %1</translation>
    </message>
    <message id="HUDMsg.ConverterMissing">
        <source>The converter program FFmpeg (ffmpeg and ffprobe) is missing, so no file can be read. Install it as the README says: scripts/run installs what is missing, or run: sudo apt-get install ffmpeg</source>
        <translation>The converter program FFmpeg (ffmpeg and ffprobe) is missing, so no file can be read. Install it as the README says: scripts/run installs what is missing, or run: sudo apt-get install ffmpeg</translation>
    </message>
    <message id="HUDMsg.FileNameUnusable">
        <source>The name of %1 is not valid UTF-8 text and cannot be handed to the converter. Rename the file and add it again.</source>
        <translation>The name of %1 is not valid UTF-8 text and cannot be handed to the converter. Rename the file and add it again.</translation>
    </message>
    <message id="HUDMsg.PreviewVideo">
        <source>Rendering the preview…</source>
        <translation>Rendering the preview…</translation>
    </message>
    <message id="HUDMsg.ConvertFailed">
        <source>The conversion failed.</source>
        <translation>The conversion failed.</translation>
    </message>
    <message id="HUDMsg.ConvertFailedNoAudioTrack">
        <source>The conversion failed: the source has no audio track.</source>
        <translation>The conversion failed: the source has no audio track.</translation>
    </message>
    <message id="HUDMsg.SourceKept.NotReadWhole">
        <source>The source was kept: it could not be read to its end, so the output may miss part of it.</source>
        <translation>The source was kept: it could not be read to its end, so the output may miss part of it.</translation>
    </message>
    <message id="HUDMsg.SourceKept.TrashFailed">
        <source>The source could not be moved to the Trash and stays where it was.</source>
        <translation>The source could not be moved to the Trash and stays where it was.</translation>
    </message>
    <message id="HUDMsg.ShowRemainTime.Failed">
        <source>The remaining time cannot be estimated for this file.</source>
        <translation>The remaining time cannot be estimated for this file.</translation>
    </message>
    <message id="HUDMsg.ConvertWarningFramerate">
        <source>The source has a lower frame rate than the format; frames will be repeated.</source>
        <translation>The source has a lower frame rate than the format; frames will be repeated.</translation>
    </message>
    <message id="HUDMsg.ConvertWarningSize">
        <source>The source is smaller than the format's resolution; the picture will be enlarged.</source>
        <translation>The source is smaller than the format's resolution; the picture will be enlarged.</translation>
    </message>
    <message id="Processing.Title">
        <source>Processing…</source>
        <translation>Processing…</translation>
    </message>
    <message id="Task.Action.Remain">
        <source>Remaining %1</source>
        <translation>Remaining %1</translation>
    </message>
    <message id="Task.Action.Start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="Task.Action.Preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="Task.Action.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Task.Action.Reveal">
        <source>Show in Folder</source>
        <translation>Show in Folder</translation>
    </message>
    <message id="Task.Action.Play">
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="Task.Action.Edit">
        <source>Edit Format</source>
        <translation>Edit Format</translation>
    </message>
    <message id="Task.Action.Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Task.Action.Waiting">
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message id="Task.Action.Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="Task.Action.Failed">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="Task.Media.Property.NoVideo">
        <source>No video</source>
        <translation>No video</translation>
    </message>
    <message id="Task.Media.Audio.Title">
        <source>Audio track</source>
        <translation>Audio track</translation>
    </message>
    <message id="Task.Media.Audio.All">
        <source>All audio tracks</source>
        <translation>All audio tracks</translation>
    </message>
    <message id="Task.Media.Audio.None">
        <source>No audio</source>
        <translation>No audio</translation>
    </message>
    <message id="Task.Media.Subtitle.Title">
        <source>Subtitle</source>
        <translation>Subtitle</translation>
    </message>
    <message id="Task.Media.Subtitle.All">
        <source>All subtitles</source>
        <translation>All subtitles</translation>
    </message>
    <message id="Task.Media.Subtitle.None">
        <source>No subtitle</source>
        <translation>No subtitle</translation>
    </message>
    <message id="Task.Media.Subtitle.Load">
        <source>Add subtitle file…</source>
        <translation>Add subtitle file…</translation>
    </message>
    <message id="Alert.Task.Title.DeleteRunningTask">
        <source>Delete a running task?</source>
        <translation>Delete a running task?</translation>
    </message>
    <message id="Alert.Task.DeleteRunning">
        <source>The conversion will stop and its unfinished output file will be deleted.</source>
        <translation>The conversion will stop and its unfinished output file will be deleted.</translation>
    </message>
    <message id="HUDMsg.RevealFailed">
        <source>No file manager could open the folder %1</source>
        <translation>No file manager could open the folder %1</translation>
    </message>
    <message id="HUDMsg.FolderNotWritable">
        <source>The folder %1 cannot be written. Choose another output folder.</source>
        <translation>The folder %1 cannot be written. Choose another output folder.</translation>
    </message>
</context>
</TS>
