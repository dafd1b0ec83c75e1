#pragma once
#include <string>

// The share service: hands a text, a link and a picture to the platform's
// share sheet (the social networks the player picks). Fire and forget: the
// game hears nothing back. Main thread only; the call never blocks on the
// network and never calls back into the game.
class IShare {
public:
    virtual ~IShare() = default;
    // text: the message; url: a link to attach ("" for none); imagePath: a
    // picture file to attach ("" for none). Paths are local files.
    virtual void Share(const std::string& text, const std::string& url, const std::string& imagePath) = 0;
};
