#include "engine/render/PictureDecoder.h"

#include "platform/AssetLoader.h"
#include "platform/MainThread.h"

#include <SDL_thread.h>

#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// How much lower than the main thread a decoding worker runs (Linux nice steps).
constexpr int kWorkerNice = 4;
}  // namespace

PictureDecoder::PictureDecoder(IMainThreadQueue& mainThread, int workers) : mainThread_(mainThread) {
    for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { Run(); });
}

PictureDecoder::~PictureDecoder() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (std::thread& w : workers_) w.join();
    for (Job& job : dropped) {
        const std::string reason =
            std::string(IAssetLoader::CancelledReason) + ": decoding of \"" + job.name + "\" stopped before it began";
        mainThread_.Post([reason, done = std::move(job.done)]() { done(nullptr, reason); });
    }
}

void PictureDecoder::Decode(const std::string& path, const std::string& name, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, name, std::move(done)});
    }
    wake_.notify_one();
}

void PictureDecoder::Run() {
    // SDL keeps a failed decode's error text per thread and frees it by itself
    // only on threads it started: each worker hands it back when it ends.
    struct SdlThreadData {
        ~SdlThreadData() { SDL_TLSCleanup(); }
    } sdlThreadData;
#ifdef __linux__
    // Decoding gives way to the main thread, so the frames (the launch's first one too) keep their pace:
    // a worker woken by a new picture waits for the main thread's time slice to end instead of taking it
    // over in the middle of a frame (batch scheduling), and runs a little below it.
    sched_param batch{};
    batch.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::string error;
        std::shared_ptr<Texture> t = Texture::Decode(job.path, job.name, &error);
        mainThread_.Post([t, error, done = std::move(job.done)]() { done(t, error); });
    }
}
}  // namespace engine
