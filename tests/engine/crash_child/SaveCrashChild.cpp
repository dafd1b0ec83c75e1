// Saves all records over and over until it is killed. Each save continues the
// version found in the file and, once it is committed, prints the version on
// stdout, so whoever kills the process knows which save must have survived.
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
    for (;;) {
        ++n;
        save_crash::SaveAll(*store, n);
        if (!store->LastWriteOk()) {
            std::fprintf(stderr, "save %lld failed: %s\n", n, store->LastError().c_str());
            return 5;
        }
        const std::string line = std::to_string(n) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 6;
    }
}
