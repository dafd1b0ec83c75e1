#include "engine/render/FontLocator.h"

#include "platform/Log.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace engine {
namespace {
const char* const kKnownRegular[] = {
    "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf",
    "/usr/share/fonts/opentype/mplus/Mplus2-Regular.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
};
const char* const kKnownBold[] = {
    "/usr/share/fonts/opentype/mplus/Mplus2-Bold.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

bool Readable(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Pick(const std::string& override, const char* pattern, const char* const* known, size_t knownCount) {
    if (!override.empty()) {
        if (FontLocator::HasJapanese(override)) return override;
        Log::Warning("The font " + override + " from the settings cannot draw Japanese; looking for another");
    }
    std::string matched = FontLocator::FcMatch(pattern);
    if (FontLocator::HasJapanese(matched)) return matched;
    for (size_t i = 0; i < knownCount; ++i)
        if (FontLocator::HasJapanese(known[i])) return known[i];
    return "";
}
}  // namespace

std::string FontLocator::FcMatch(const std::string& pattern) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string fmt = "%{file}";
    std::string pat = pattern;
    char* argv[] = {const_cast<char*>("fc-match"), const_cast<char*>("-f"), fmt.data(), pat.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (rc != 0) return "";
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool FontLocator::HasJapanese(const std::string& path) {
    if (!Readable(path)) return false;
    bool started = false;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return false;
        started = true;
    }
    bool ok = false;
    if (TTF_Font* f = TTF_OpenFont(path.c_str(), 16)) {
        ok = TTF_GlyphIsProvided32(f, U'あ') && TTF_GlyphIsProvided32(f, U'タ') && TTF_GlyphIsProvided32(f, U'漢') &&
             TTF_GlyphIsProvided32(f, U'A');
        TTF_CloseFont(f);
    }
    if (started) TTF_Quit();
    return ok;
}

FontLocator::Fonts FontLocator::Find(const std::string& regularOverride, const std::string& boldOverride) {
    Fonts f;
    f.regular = Pick(regularOverride, "M PLUS 2:style=Medium", kKnownRegular, std::size(kKnownRegular));
    if (f.regular.empty()) {
        Log::Error("No font with Japanese characters found (install fonts-mplus, or set a font path in the settings)");
        return f;
    }
    f.bold = Pick(boldOverride, "M PLUS 2:style=Bold", kKnownBold, std::size(kKnownBold));
    return f;
}
}  // namespace engine
