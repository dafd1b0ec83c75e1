#pragma once
// The SQLite files the stand-ins keep their records in: opening one that is
// ours (or creating it) as a connection of the rules' SQL layer. Values are
// always bound, never written into SQL text.
#include "standins/SqlConnection.h"

#include <memory>
#include <string>

namespace standins {

class SqliteFile {
public:
    struct Opened {
        std::shared_ptr<SqlConnection> db;  // null when the file cannot be used
        std::string path;                   // absolute
        std::string error;                  // why, naming the path
    };
    // Opens (or creates) the file at requested. A file of another kind, of
    // another format, or damaged is left untouched and reported.
    static Opened Open(const std::string& requested, const SqlFormat& format);

    // The server's own clock, in UTC.
    static std::string UtcNow();
};

}  // namespace standins
