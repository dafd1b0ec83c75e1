/*
 * Hands the component's link to the platform's URL opener; with no link or no opener it logs an
 * error and opens nothing.
 */
#include "presentation/OpenUrl.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

void OpenUrl::OpenLink() {
    if (setURL.empty()) {
        Log::Error("[OpenLink] Error: no link set on " + gameObject().name);
        return;
    }
    IUrlOpener* opener = Platform::Services().url;
    if (!opener) {
        Log::Error("[OpenLink] Error: this device cannot open links");
        return;
    }
    opener->Open(setURL);
}
