/*
 * Runs HTTP posts one at a time on a worker thread. Post puts a job in a locked queue and wakes
 * the worker; Run takes it, Send performs it with one reused curl handle, and the answer goes to
 * the main-thread queue together with its callback. The mutex guards the job queue and the stop
 * flag, while the in-flight counter is atomic because callers read it without the lock.
 */
#include "net/HttpClient.h"

#include "net/CurlLibrary.h"

namespace net {

namespace {
constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    const size_t n = size * count;
    // libcurl hands over an answer in pieces, so the limit is tested on the sum; a return value
    // other than n makes it abort.
    if (body->size() + n > kMaxAnswerBytes) return 0;  // too large: the transfer fails
    body->append(data, n);
    return n;
}
}  // namespace

HttpClient::HttpClient(std::string baseUrl, IMainThreadQueue& mainThread, Options options)
    : baseUrl_(std::move(baseUrl)), mainThread_(mainThread), options_(options) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    // Started in the body, when the members Run uses have all been constructed.
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A request already being sent is not interrupted, so this can block until it ends or times
    // out.
    worker_.join();
}

void HttpClient::Post(const std::string& path, std::string body, std::string token,
                      std::function<void(const HttpAnswer&)> onAnswer) {
    // Counted before the job is queued; otherwise a quick answer could lower the counter first.
    ++*inFlight_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{path, std::move(body), std::move(token), std::move(onAnswer)});
    }
    wake_.notify_one();
}

void HttpClient::Run() {
    std::string missing;
    const CurlLibrary* lib = CurlLibrary::Get(&missing);
    CURL* curl = lib ? lib->easy_init() : nullptr;
    const std::string noNetwork =
        "the network library could not start" + (missing.empty() ? std::string() : " (" + missing + ")");
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Without the library each job still gets an answer, with status 0 and the reason, so
        // callers need no separate path.
        HttpAnswer answer = curl ? Send(curl, job) : HttpAnswer{0, "", noNetwork};
        mainThread_.Post([inFlight = inFlight_, answer = std::move(answer), onAnswer = std::move(job.onAnswer)] {
            // Lowered before the callback, which therefore no longer sees its own request in
            // InFlight.
            --*inFlight;
            if (onAnswer) onAnswer(answer);
        });
    }
    if (curl) lib->easy_cleanup(curl);
}

HttpAnswer HttpClient::Send(void* handle, const Job& job) {
    CURL* curl = static_cast<CURL*>(handle);
    const CurlLibrary& lib = *CurlLibrary::Get();
    HttpAnswer answer;
    const std::string url = baseUrl_ + job.path;
    // Clears the options of the previous request but keeps the handle's open connections for
    // reuse.
    lib.easy_reset(curl);
    lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutMs));
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeoutMs));
    lib.easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy this body; job has to stay alive and unchanged until easy_perform
    // returns.
    lib.easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
    lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_slist* headers = lib.slist_append(nullptr, "Content-Type: application/json");
    const std::string auth = "Authorization: Bearer " + job.token;
    if (!job.token.empty()) headers = lib.slist_append(headers, auth.c_str());
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = lib.easy_perform(curl);
    lib.slist_free_all(headers);
    if (rc != CURLE_OK) {
        // A transfer can fail after part of the body has arrived, so the part is dropped and
        // status 0 comes with an empty body.
        answer.status = 0;
        answer.body.clear();
        answer.error = lib.easy_strerror(rc);
        return answer;
    }
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    return answer;
}

}  // namespace net
