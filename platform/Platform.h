#pragma once
// The services the engine (or a test) installs for the game. Game code reaches
// time, randomness, storage and the outside world only through these, so every
// source can be replaced by a fake in tests.
#include <stdexcept>
#include <string>

class IClock;
class IRandom;
class ISecureRandom;
class ISaveStore;
class ILogSink;
class IMainThreadQueue;
class IAssetLoader;
class IAppInfo;
class IUrlOpener;
class IAnalytics;
class IShare;
class IGameBackend;
class IAdNetwork;
class IDataStore;
class IAudio;
class IInput;
class ITextInput;
class IScreen;
class IRenderer;
class IScreenCapture;
class Settings;

struct PlatformServices {
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    ISecureRandom* secureRandom = nullptr;  // null: the operating system's
    ISaveStore* saveStore = nullptr;
    ILogSink* log = nullptr;
    IMainThreadQueue* mainThread = nullptr;
    IAssetLoader* assets = nullptr;
    IAppInfo* app = nullptr;
    IUrlOpener* url = nullptr;
    IAnalytics* analytics = nullptr;
    IShare* share = nullptr;
    IGameBackend* backend = nullptr;
    IAdNetwork* ads = nullptr;
    IDataStore* dataStore = nullptr;
    IAudio* audio = nullptr;
    IInput* input = nullptr;
    ITextInput* textInput = nullptr;  // null: nothing can be typed
    IScreen* screen = nullptr;
    IRenderer* renderer = nullptr;
    IScreenCapture* capture = nullptr;
    const Settings* settings = nullptr;
};

namespace Platform {
// The installed services. Installing replaces the whole set (tests install
// their fakes per test and reset afterwards).
PlatformServices& Services();
void Install(const PlatformServices& services);
void Reset();

[[noreturn]] void Missing(const char* what);

template <class T>
T& Require(T* p, const char* what) {
    if (!p) Missing(what);
    return *p;
}

inline IClock& Clock() { return Require(Services().clock, "clock"); }
inline IRandom& Random() { return Require(Services().random, "random"); }
inline ISaveStore& Save() { return Require(Services().saveStore, "save store"); }
inline IMainThreadQueue& MainThread() { return Require(Services().mainThread, "main-thread queue"); }
inline IAssetLoader& Assets() { return Require(Services().assets, "asset loader"); }
inline IAppInfo& App() { return Require(Services().app, "app info"); }
inline IUrlOpener& Url() { return Require(Services().url, "URL opener"); }
inline IAnalytics& Analytics() { return Require(Services().analytics, "analytics"); }
inline IShare& Share() { return Require(Services().share, "share"); }
inline IGameBackend& Backend() { return Require(Services().backend, "game backend"); }
inline IAdNetwork& Ads() { return Require(Services().ads, "ad network"); }
inline IDataStore& DataStore() { return Require(Services().dataStore, "data store"); }
inline IAudio& Audio() { return Require(Services().audio, "audio"); }
inline IInput& Input() { return Require(Services().input, "input"); }
inline IScreen& Screen() { return Require(Services().screen, "screen"); }
inline IRenderer& Renderer() { return Require(Services().renderer, "renderer"); }
inline IScreenCapture& Capture() { return Require(Services().capture, "screen capture"); }
// The deployment settings; an empty set when none were installed.
const Settings& Config();
}  // namespace Platform
