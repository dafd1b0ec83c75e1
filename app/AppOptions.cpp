#include "app/AppOptions.h"

#include <cstdlib>

std::string ResolveDataDir(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tavlo";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tavlo";
    return "./tavlo-data";
}

bool NoDisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}
