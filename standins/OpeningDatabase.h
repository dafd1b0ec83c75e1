#pragma once
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace standins {
// A stand-in service's database file, opened on a worker from the moment the
// service is made: the real services are reached over the network, so the
// launch does not wait for these files. Requests are still handled on the main
// thread, in order; the first use of the database waits for its opening.
template <class Db>
class OpeningDatabase {
public:
    // open() returns the database's OpenResult (the database or null, and why); it runs on the worker.
    template <class Open>
    explicit OpeningDatabase(Open open) {
        auto task = [open = std::move(open)]() mutable {
            auto opened = open();
            return Opened{std::move(opened.db), std::move(opened.error)};
        };
        try {
            // A copy goes to the worker, so the task is still whole here if no thread starts.
            opening_ = std::async(std::launch::async, task);
        } catch (const std::system_error&) {
            // No thread to be had: opened here and now.
            std::promise<Opened> now;
            now.set_value(task());
            opening_ = now.get_future();
        }
    }
    ~OpeningDatabase() {
        if (opening_.valid()) opening_.wait();
    }
    OpeningDatabase(const OpeningDatabase&) = delete;
    OpeningDatabase& operator=(const OpeningDatabase&) = delete;

    // The database, null when it could not be opened.
    Db* Get() {
        if (opening_.valid()) {
            Opened opened = opening_.get();
            db_ = std::move(opened.db);
            error_ = std::move(opened.error);
        }
        return db_.get();
    }
    Db* operator->() { return Get(); }
    // Why it could not be opened (empty when it was).
    const std::string& Error() {
        Get();
        return error_;
    }

private:
    struct Opened {
        std::unique_ptr<Db> db;
        std::string error;
    };
    std::future<Opened> opening_;
    std::unique_ptr<Db> db_;
    std::string error_;
};
}  // namespace standins
