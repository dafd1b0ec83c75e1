#pragma once
#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {
// Decodes the kind of PNG our art baker writes (8-bit RGB or RGBA, not
// interlaced, no palette) straight into a 32-bit ARGB surface, inflating the
// whole picture in one go: several times faster than the row-by-row path,
// which matters for the sheets decoded while the game starts.
//
// Anything else - another kind of PNG, another format, a damaged or cut-off
// file - is not taken: Decode returns nullptr and the caller decodes the
// picture the usual way (which also says what is wrong with it).
class PngDecoder {
public:
    static SDL_Surface* Decode(const std::string& path);
    static SDL_Surface* Decode(const unsigned char* data, size_t size);
};
}  // namespace engine
