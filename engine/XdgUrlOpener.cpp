#include "engine/XdgUrlOpener.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

XdgUrlOpener::XdgUrlOpener() : XdgUrlOpener("xdg-open") {}

XdgUrlOpener::XdgUrlOpener(std::string program, Spawner spawner)
    : program_(std::move(program)), spawner_(spawner ? std::move(spawner) : Spawner(&XdgUrlOpener::SpawnDirect)) {}

XdgUrlOpener::~XdgUrlOpener() { Reap(); }

std::string XdgUrlOpener::Scheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool ok = alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return "";
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

bool XdgUrlOpener::IsAllowed(const std::string& url) {
    const std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    if ((scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") != 0) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

pid_t XdgUrlOpener::SpawnDirect(const std::string& program, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

void XdgUrlOpener::Reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       const pid_t r = waitpid(pid, &status, WNOHANG);
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

pid_t XdgUrlOpener::DryRun(const std::string& program, const std::vector<std::string>& argv) {
    Log::Info("リンクを開きます (headless, " + program + " not started): " + (argv.size() > 1 ? argv[1] : ""));
    return 0;
}

bool XdgUrlOpener::Open(const std::string& url) {
    Reap();
    if (!IsAllowed(url)) {
        const std::string scheme = Scheme(url);
        Log::Warning("リンクを開けません (http, https, mailto only): scheme \"" + scheme + "\" refused");
        return false;
    }
    const pid_t pid = spawner_(program_, {program_, url});
    if (pid < 0) {
        Log::Error("[OpenUrl] Error: cannot start " + program_ + ": " + std::strerror(errno));
        return false;
    }
    if (pid > 0) {
        children_.push_back(pid);
        Log::Info("リンクを開きます: " + Scheme(url));
    }
    return true;
}

}  // namespace engine
