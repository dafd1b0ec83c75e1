#pragma once
// Hands a link to the device: the browser for web pages, the mail application
// for "mailto" links. Only http, https and mailto links are opened; any other
// link is refused with a line in the log. The link is passed on as one piece
// of data, never through a shell. Fire and forget: the game does not learn
// whether anything showed up. Main thread only.
#include <string>

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the link was handed on; false when it was refused or the
    // opener could not be started (both logged).
    virtual bool Open(const std::string& url) = 0;
};
