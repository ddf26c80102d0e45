/*
 * Decodes queued pictures on a background thread. A job goes from request into queue_, run marks
 * its key in decoding_ and stores the result in decoded_, and take moves it out to the caller. One
 * mutex guards all of this state but is released during the decoding itself, so callers can queue
 * or poll meanwhile.
 */
#include "engine/resources/PictureWorker.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/PartSink.h"

namespace bb {

bool PictureWorker::available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

PictureWorker::PictureWorker() {
    if (available()) thread_ = std::thread([this] { run(); });
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so run cannot miss the change between testing its condition and
        // going to sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PictureWorker::request(const std::string& key, std::vector<uint8_t> bytes, ImageDecoder* decoder,
                            const PicturePart& part) {
    if (!thread_.joinable() || !decoder || bytes.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The decoder is kept as a bare pointer and must stay valid until the job is decoded. A
        // repeated key is not merged: it is decoded again and replaces a result not yet taken.
        queue_.push_back({key, std::move(bytes), decoder, part});
    }
    wake_.notify_one();
    return true;
}

bool PictureWorker::isRequested(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoding_ == key || decoded_.count(key)) return true;
    for (const Job& job : queue_)
        if (job.key == key) return true;
    return false;
}

bool PictureWorker::take(const std::string& key, bool wait, PreparedPicture& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = [&] {
        if (decoding_ == key) return true;
        for (const Job& job : queue_)
            if (job.key == key) return true;
        return false;
    };
    // A failed decode is stored in decoded_ too, so the wait still ends and take returns true with
    // an empty picture.
    if (wait) finished_.wait(lock, [&] { return !queued(); });
    auto found = decoded_.find(key);
    if (found == decoded_.end()) return false;
    out = std::move(found->second);
    decoded_.erase(found);
    return true;
}

std::vector<std::string> PictureWorker::decodedKeys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& entry : decoded_) keys.push_back(entry.first);
    return keys;
}

void PictureWorker::dropAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    // The job in hand cannot be cancelled; clearing decoded_ before it ends would let its result
    // turn up afterwards.
    finished_.wait(lock, [&] { return decoding_.empty(); });
    decoded_.clear();
}

PreparedPicture PictureWorker::prepare(const Job& job) {
    // A part is decoded alone, band by band: the whole picture is never in memory.
    DecodedImage image = job.part.empty() ? job.decoder->decode(job.bytes.data(), job.bytes.size())
                                          : PartSink::decode(*job.decoder, job.bytes.data(), job.bytes.size(), job.part);
    PreparedPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.opaque = Texture2D::premultiplyStraight(image.rgba);
    picture.rgba = std::move(image.rgba);
    return picture;
}

void PictureWorker::run() {
    muteLogOnThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so isRequested and take do not lose sight of the key
        // between queue and result.
        decoding_ = job.key;
        lock.unlock();
        PreparedPicture picture = prepare(job);
        job.bytes = {};
        lock.lock();
        decoded_[job.key] = std::move(picture);
        decoding_.clear();
        finished_.notify_all();
    }
}

}  // namespace bb
