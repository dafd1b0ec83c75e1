/*
 * Checks a link and passes it to an external program through a replaceable spawner. Open first
 * collects finished children, then tests the link, and only then spawns; the spawner's result
 * decides what is logged and whether a pid is stored. Stored pids stay in children_ until Reap
 * finds them finished, so Open and Reap share that list.
 */
#include "engine/XdgUrlOpener.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace engine {

XdgUrlOpener::XdgUrlOpener() : XdgUrlOpener("xdg-open") {}

// An empty spawner is replaced by SpawnDirect, because calling an empty std::function throws.
XdgUrlOpener::XdgUrlOpener(std::string program, Spawner spawner)
    : program_(std::move(program)), spawner_(spawner ? std::move(spawner) : Spawner(&XdgUrlOpener::SpawnDirect)) {}

// Reap does not block, so a child still running here is left to run on.
XdgUrlOpener::~XdgUrlOpener() { Reap(); }

std::string XdgUrlOpener::Scheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits and "+-." count only after the first character: "a1:" gives "a1", while "1a:"
        // gives "".
        const bool ok = alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return "";
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A field name of a mail link, percent-decoded and in lower case.
std::string FieldName(const std::string& encoded) {
    std::string name;
    for (size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        // Both digits must exist and be hexadecimal; otherwise the '%' stays as a literal
        // character. "%53ubject" decodes 5 * 16 + 3 = 83, an 'S', and ends as "subject".
        if (c == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 && HexValue(encoded[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
            i += 2;
        }
        // Lower-casing comes after decoding so that encoded capitals are folded too.
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}
}  // namespace

bool XdgUrlOpener::MailFieldsAllowed(const std::string& url) {
    // Mail programs take fields such as "attach" that would send a local file:
    // only a subject and a body may come with the address.
    const size_t query = url.find('?');
    if (query == std::string::npos) return true;
    size_t start = query + 1;
    // With a trailing '&', start equals url.size(): substr still accepts that and yields an empty
    // field, and the next start ends the loop.
    while (start <= url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        const std::string field = url.substr(start, end - start);
        if (!field.empty()) {
            // A field without '=' is taken whole as its name, so a bare "attach" is refused as
            // well.
            const std::string name = FieldName(field.substr(0, field.find('=')));
            if (name != "subject" && name != "body") return false;
        }
        start = end + 1;
    }
    return true;
}

bool XdgUrlOpener::IsAllowed(const std::string& url) {
    const std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    // The scheme is as long as the text before the colon, so the comparison begins at the colon
    // itself; "http:page" fails here.
    if ((scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") != 0) return false;
    if (scheme == "mailto" && !MailFieldsAllowed(url)) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and count as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

pid_t XdgUrlOpener::SpawnDirect(const std::string& program, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns its error code instead of setting errno, which Open reads for its
        // message.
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
                                       // waitpid gives 0 for a child still running, which stays
                                       // listed. ECHILD means there is nothing left to wait for,
                                       // so that pid is dropped too.
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

pid_t XdgUrlOpener::DryRun(const std::string& program, const std::vector<std::string>& argv) {
    Log::Info("リンクを開きます (headless, " + program + " not started): " + (argv.size() > 1 ? argv[1] : ""));
    return 0;
}

// True means that the spawner accepted the link, not that a page was opened.
bool XdgUrlOpener::Open(const std::string& url) {
    Reap();
    if (!IsAllowed(url)) {
        const std::string scheme = Scheme(url);
        Log::Warning(scheme == "mailto"
                         ? std::string("リンクを開けません (a mail link may carry only a subject and a body)")
                         : "リンクを開けません (http, https, mailto only): scheme \"" + scheme + "\" refused");
        return false;
    }
    // By convention the first argument is the program's own name, so the link is argv[1].
    const pid_t pid = spawner_(program_, {program_, url});
    if (pid < 0) {
        Log::Error("[OpenUrl] Error: cannot start " + program_ + ": " + std::strerror(errno));
        return false;
    }
    // A pid of 0 must stay out of children_, since waitpid(0) would wait for any child in the
    // process group.
    if (pid > 0) {
        children_.push_back(pid);
        Log::Info("リンクを開きます: " + Scheme(url));
    }
    return true;
}

}  // namespace engine
