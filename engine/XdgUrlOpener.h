#pragma once
// Opens links with the desktop's `xdg-open`, started directly with
// posix_spawnp: the link is one argument of the program, never a command
// line, so nothing in it is interpreted by a shell. Only http, https and
// mailto links are handed on; anything else is refused with a log line.
// Finished children are reaped on the next Open and at destruction.
#include "platform/UrlOpener.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class XdgUrlOpener final : public IUrlOpener {
public:
    // Starts program with argv; returns the child's pid, 0 when the link was
    // handed on without a child to wait for (dry runs), or -1 with errno set.
    using Spawner = std::function<pid_t(const std::string& program, const std::vector<std::string>& argv)>;

    XdgUrlOpener();
    // A different program (tests put a recording script on the PATH) or spawner.
    explicit XdgUrlOpener(std::string program, Spawner spawner = nullptr);
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    bool Open(const std::string& url) override;

    // An http, https or mailto link (scheme in any case) without control
    // characters or blanks; a mailto link carries no field but subject and body.
    static bool IsAllowed(const std::string& url);
    // Whether a mailto link's fields are only "subject" and "body" (any case, percent-encoded or not).
    static bool MailFieldsAllowed(const std::string& url);
    // The scheme in lower case, "" when the text has none.
    static std::string Scheme(const std::string& url);
    // posix_spawnp with the process's environment.
    static pid_t SpawnDirect(const std::string& program, const std::vector<std::string>& argv);
    // Headless runs: the link is only written to the log, no browser starts.
    static pid_t DryRun(const std::string& program, const std::vector<std::string>& argv);

    // Children started and not yet reaped.
    size_t Running() const { return children_.size(); }
    // Reaps finished children without waiting.
    void Reap();

private:
    std::string program_;
    Spawner spawner_;
    std::vector<pid_t> children_;
};

}  // namespace engine
