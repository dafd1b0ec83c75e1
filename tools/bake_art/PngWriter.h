#pragma once
#include <cairo.h>

#include <string>

// Writes a cairo ARGB32 surface as a PNG the game decodes quickly: every row
// unfiltered (the unfiltering of the usual filters costs most of a large
// sheet's decode) and deflated at zlib's default level. The pixels are the
// ones cairo's own writer gives: straight (not premultiplied) RGBA, or RGB
// when the picture is opaque throughout. Throws std::runtime_error on failure.
void WritePng(cairo_surface_t* surface, const std::string& path);
