#pragma once
// The automation runner: executes a script of one command per line between
// frames. A failed command stops the run and reports "FILE:LINE: message".
// Subsystems add their own commands (AddCommand), so the UI, ad and backend
// commands slot in beside the core ones.
#include "engine/Engine.h"
#include "platform/SaveStore.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ScriptRunner {
public:
    // Returns "" on success, else what was expected and what was found.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    // Bounds of the time commands, so a typo cannot hang a run or overflow the clock.
    static constexpr double kMaxWaitSeconds = 3600;                       // wait: one hour of frames at most
    static constexpr int kMaxFrames = 3600 * 60;                          // frames: the same hour
    static constexpr double kMaxClockShiftSeconds = 100.0 * 366 * 86400;  // clock, in total, and --clock-offset

    ScriptRunner(Engine& engine, ISaveStore& store, std::string outDir);

    void AddCommand(const std::string& name, int minArgs, int maxArgs, Handler handler);
    bool HasCommand(const std::string& name) const { return commands_.count(name) != 0; }

    // Runs a script file; 0 when every command passed, 1 otherwise (the
    // failure is printed to stderr and kept in LastError()), kStopped when the
    // engine was asked to stop before the script's end: the command under way
    // ends between two frames, the lines after it are not run.
    static constexpr int kStopped = 3;
    int RunFile(const std::string& path);
    int RunText(const std::string& text, const std::string& fileName);
    const std::string& LastError() const { return lastError_; }

    // Splits a line into words; "quoted text" is one word (with \" and \\ escapes).
    static std::vector<std::string> Tokenize(const std::string& line, std::string* error = nullptr);
    // One script line as words: its comment (a '#' outside quotes) cut off, the rest tokenized.
    static std::vector<std::string> ParseLine(std::string line, std::string* error = nullptr);
    // The scene tree and the save store as JSON text.
    static std::string DumpJson(ISaveStore& store);
    // A stored value written as text (lists as a JSON array), or nullopt when missing.
    static std::optional<std::string> StoredValueText(ISaveStore& store, const std::string& key);

    const std::string& OutDir() const { return outDir_; }
    std::string OutPath(const std::string& file) const;

private:
    struct Command {
        int minArgs;
        int maxArgs;
        Handler handler;
    };
    void AddCoreCommands();

    Engine& engine_;
    ISaveStore& store_;
    std::string outDir_;
    std::map<std::string, Command> commands_;
    std::string lastError_;
    double clockShift_ = 0;  // the sum of the clock commands so far
};

}  // namespace engine
