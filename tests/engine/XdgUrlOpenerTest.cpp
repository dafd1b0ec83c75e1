// The desktop link opener: only web and mail links, handed to xdg-open as one
// argument with no shell in between.
#include "engine/XdgUrlOpener.h"

#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Checks which links the opener accepts and how an accepted one reaches xdg-open. The first test
// covers the filter alone; the next two put a recording function in place of the process start, so
// nothing is launched and the exact arguments can be compared. The last one starts a real child, a
// small script found through PATH, and reads back what it received. Open does not wait for the
// child, so that test polls for the result and then reaps the process.
TEST(XdgUrlOpener, OnlyWebAndMailLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is compared as a whole and without regard to case, so "https-x" and "1http" fail.
    // Web links also need "//" after it. In a mail link each field name must be subject or body as
    // written: "%61ttach" is refused without being decoded, while "body=a=b" passes because the
    // name ends at the first "=".
    const Case cases[] = {
        {"https://tavlo.example/policy", true},
        {"http://tavlo.example", true},
        {"HTTPS://TAVLO.EXAMPLE", true},
        {"mailto:help@tavlo.example?subject=a&body=b%20c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://tavlo.example", false},
        {"tavlo.example/policy", false},
        {"/usr/bin/xterm", false},
        {"-e xterm", false},
        {"--help", false},
        {"", false},
        {"https:", false},
        {"https:/x", false},
        {"https://a.example/ b", false},  // blanks would be split by whoever reads it next
        {"https://a.example/\nfile:///x", false},
        {"mailto:a@b\r\nBcc:c@d", false},
        {" https://a.example", false},
        {"1http://a.example", false},
        {"https-x://a.example", false},
        // A mail link brings only a subject and a body: no attached file, no hidden copy.
        {"mailto:help@tavlo.example", true},
        {"mailto:help@tavlo.example?SUBJECT=a&Body=b&", true},
        {"mailto:help@tavlo.example?subject=a&attach=/home/me/.ssh/id_rsa", false},
        {"mailto:help@tavlo.example?ATTACH=%2Fetc%2Fpasswd", false},
        {"mailto:help@tavlo.example?%61ttach=x", false},
        {"mailto:help@tavlo.example?attachment=x", false},
        {"mailto:help@tavlo.example?subject=a&bcc=x@y.example", false},
        {"mailto:help@tavlo.example?body=a=b&subject", true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::XdgUrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

struct SpawnRecord {
    std::string program;
    std::vector<std::string> argv;
};

TEST(XdgUrlOpener, RefusedLinksNeverStartAnything) {
    TestPlatform tp;
    std::vector<SpawnRecord> spawned;
    // Returning -1 reports a failed start. Should a refused link get this far, it would be
    // recorded here and still launch nothing.
    engine::XdgUrlOpener opener("xdg-open", [&](const std::string& p, const std::vector<std::string>& a) {
        spawned.push_back({p, a});
        return static_cast<pid_t>(-1);
    });
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "sh -c 'id'", "smb://host/share"})
        EXPECT_FALSE(opener.Open(url)) << url;
    EXPECT_TRUE(spawned.empty());
    // Four links, one warning each. The message names the scheme that was refused.
    EXPECT_EQ(tp.log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(tp.log.Contains("\"file\" refused"));
}

TEST(XdgUrlOpener, TheLinkIsOneArgumentOfXdgOpenItself) {
    TestPlatform tp;
    std::vector<SpawnRecord> spawned;
    engine::XdgUrlOpener opener("xdg-open", [&](const std::string& p, const std::vector<std::string>& a) {
        spawned.push_back({p, a});
        // Sets the error a real start would leave when the program does not exist.
        errno = ENOENT;
        return static_cast<pid_t>(-1);
    });
    // The link is full of shell syntax but has no blank, because the filter would refuse one.
    // ${IFS} is how a shell would be made to produce it.
    const std::string url = "https://a.example/?q=1;rm${IFS}-rf$(id)`id`'\"|&";
    EXPECT_FALSE(opener.Open(url));  // the spawn failed: reported, not claimed as opened
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].program, "xdg-open");
    // By convention the first argument is the program's own name. The link follows as a single
    // element, unquoted and unescaped.
    EXPECT_EQ(spawned[0].argv, (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(tp.log.Contains("cannot start xdg-open"));
}

// A stand-in xdg-open on the PATH records what it was given; shell syntax in
// the link must arrive as text and never run.
TEST(XdgUrlOpener, RealSpawnPassesShellSyntaxThroughUntouched) {
    TestPlatform tp;
    TempDir dir;
    const std::string script = dir.File("xdg-open");
    {
        // The stream lives in its own block, so the script is flushed and closed before it is
        // executed. It writes the argument count and the first argument to a temporary name and
        // then renames it, so the poll below cannot read a half-written file.
        std::ofstream f(script);
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" << dir.File("args.tmp") << "'\n"
          << "printf '%s' \"$1\" >> '" << dir.File("args.tmp") << "'\n"
          << "mv '" << dir.File("args.tmp") << "' '" << dir.File("args") << "'\n";
    }
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    // The test directory comes first, so its script is found before an installed xdg-open. The old
    // PATH follows because the script itself needs mv.
    setenv("PATH", (dir.Path() + ":" + saved).c_str(), 1);

    const std::string marker = dir.File("PWNED");
    // Two ways to run a command, a substitution and a ";", each with its own marker file. Either
    // file would show that a shell had read the link.
    const std::string url = "https://a.example/?x=$(touch${IFS}" + marker + ");touch${IFS}" + marker + "2";
    engine::XdgUrlOpener opener;
    const bool opened = opener.Open(url);
    // Restored before the assertion, which could leave the test early and pass the changed PATH on
    // to later tests.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened);

    // Waits at most 500 * 10 ms, about five seconds, and stops as soon as the file appears.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir.File("args")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir.File("args"));
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(marker + "2"));

    // The result file appears shortly before the script exits, so the child may still be running
    // and reaping is tried repeatedly.
    for (int i = 0; i < 500 && opener.Running() > 0; ++i) {
        opener.Reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(opener.Running(), 0u);  // the finished child was reaped, no zombie left
}

}  // namespace
