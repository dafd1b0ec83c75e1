#pragma once
// JSON requests to the game server on a worker thread (libcurl), so the
// frame never waits on the network. Requests are sent one after another in
// the order they were made, each with a connection timeout and a total
// timeout; every answer, also "no answer", is posted to the main-thread
// queue given at construction, in the same order. A request still waiting
// when the client is destroyed is dropped without an answer.
//
// The session token goes only into the Authorization header; neither it nor
// a body is ever logged.
#include "platform/MainThread.h"

#include <atomic>
#include <memory>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace net {

struct HttpAnswer {
    int status = 0;     // the HTTP status; 0 when the server did not answer
    std::string body;   // the answer's body (JSON)
    std::string error;  // why there was no answer, for the log
};

class HttpClient {
public:
    struct Options {
        int connectTimeoutMs = 3000;
        int timeoutMs = 10000;
    };
    // baseUrl: "http://127.0.0.1:8470" (http or https only).
    HttpClient(std::string baseUrl, IMainThreadQueue& mainThread, Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // POSTs body to baseUrl + path; onAnswer runs on the main thread.
    void Post(const std::string& path, std::string body, std::string token,
              std::function<void(const HttpAnswer&)> onAnswer);
    // Requests sent or waiting whose answers have not yet been posted.
    int InFlight() const { return inFlight_->load(); }
    const std::string& BaseUrl() const { return baseUrl_; }

private:
    struct Job {
        std::string path, body, token;
        std::function<void(const HttpAnswer&)> onAnswer;
    };
    void Run();
    HttpAnswer Send(void* curl, const Job& job);

    std::string baseUrl_;
    IMainThreadQueue& mainThread_;
    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    // Shared with the posted answers, which may run after the client is gone.
    std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
    std::thread worker_;
};

}  // namespace net
