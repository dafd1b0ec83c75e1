// Saves all records over and over until it is killed. It prints "ready" once
// the file is open; each save continues the version found in the file, prints
// "begin N" before its transaction and N once it is committed, so whoever
// kills the process knows which save must have survived and whether the kill
// landed inside a save.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/SqliteSaveStore.h"
#include "tests/engine/crash_child/SaveCrashRecords.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVE_FILE\n", argv[0]);
        return 2;
    }
    auto opened = engine::SqliteSaveStore::Open(argv[1]);
    if (!opened.report.Ok()) {
        std::fprintf(stderr, "save file not usable: %s\n", opened.report.reason.c_str());
        return 3;
    }
    auto* store = dynamic_cast<engine::SqliteSaveStore*>(opened.store.get());
    std::string why;
    long long n = save_crash::CheckAll(*store, why);
    if (n < 0) {
        std::fprintf(stderr, "torn save found at start: %s\n", why.c_str());
        return 4;
    }
    auto say = [](const std::string& line) {
        return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    if (!say("ready\n")) return 6;
    for (;;) {
        ++n;
        if (!say("begin " + std::to_string(n) + "\n")) return 6;
        save_crash::SaveAll(*store, n);
        if (!store->LastWriteOk()) {
            std::fprintf(stderr, "save %lld failed: %s\n", n, store->LastError().c_str());
            return 5;
        }
        if (!say(std::to_string(n) + "\n")) return 6;
    }
}
