#pragma once
#include "engine/render/Texture.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class IMainThreadQueue;

namespace engine {
// Decodes pictures on a worker thread, so a large sprite sheet does not stall
// the frames of a window. The result goes back through the main-thread queue:
// the continuation runs on the main thread in a later frame, with the picture
// or nullptr and the reason. Headless runs do not use it (they decode at once,
// so scripted runs stay frame-exact). With several workers, pictures start
// decoding in the order asked for and may finish in any order.
class PictureDecoder {
public:
    using Done = std::function<void(std::shared_ptr<Texture> texture, const std::string& error)>;

    explicit PictureDecoder(IMainThreadQueue& mainThread, int workers = 1);
    // Waits for the pictures being decoded; the pictures still queued are
    // answered as cancelled (nullptr and a reason starting with
    // IAssetLoader::CancelledReason) through the main-thread queue.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void Decode(const std::string& path, const std::string& name, Done done);

private:
    struct Job {
        std::string path;
        std::string name;
        Done done;
    };
    void Run();

    IMainThreadQueue& mainThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};
}  // namespace engine
