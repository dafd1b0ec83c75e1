#pragma once
#include <string>

// The desktop icon: the fox girl's head and shoulders, drawn from the
// character pieces under artDir, on a rounded pastel tile of size x size pixels.
void RenderIcon(const std::string& artDir, const std::string& outFile, int size);
