#pragma once

// The kind of a task, and so the list and the screen it belongs to.
enum class ZVTaskType {
    ConvertVideo = 0,
    CompressVideo = 1,
    ConvertAudio = 2,
    MergeVideo = 3,
};
