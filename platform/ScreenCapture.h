#pragma once
#include <string>

// Writes what the player sees now (the whole reference canvas, with every
// screen, popup and overlay as drawn this frame) to a PNG file. Headless runs
// draw the frame for the capture. Main thread only; call it between frames'
// updates (a routine or an update), never from a draw.
class IScreenCapture {
public:
    virtual ~IScreenCapture() = default;
    // Replaces any file at path. False, with the reason in the log, when the
    // frame cannot be drawn or the file cannot be written.
    virtual bool CaptureToFile(const std::string& path) = 0;
};
