#include "framework/diffuse/KAVOImageLoader.h"

#include <cstdio>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/settings/SettingsStore.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageDecoder.h"
#include "engine/resources/PictureHeader.h"

KAVOImageLoader* KAVOImageLoader::instance = nullptr;
std::vector<std::string> KAVOImageLoader::mImageUrls;
std::vector<int> KAVOImageLoader::mImageLoadTimes;

namespace {

// Files the game keeps in the writable folder itself; a cache name may not start with one,
// which also covers the store's journals ("-journal", "-wal", "-shm") and the ".tmp-" files
// every write goes through.
const char* const kOwnFiles[] = {bb::SettingsStore::kFileName, "morphbot.json", "host.log", "sound.log"};

// 64-bit FNV-1a of the whole URL as 16 hex digits: a stable tag that tells apart two URLs
// ending in the same file name.
std::string urlTag(const std::string& url) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

KAVOImageLoader* KAVOImageLoader::getInstance() {
    if (!instance) instance = new KAVOImageLoader();   // kept for the whole run
    return instance;
}

void KAVOImageLoader::addQueue(std::string url) {
    mImageUrls.push_back(std::move(url));
    mImageLoadTimes.push_back(kAttempts);
}

void KAVOImageLoader::clearQueue() {
    mImageUrls.clear();
    mImageLoadTimes.clear();
    m_cursor = 0;
    ++m_queueGeneration;   // an answer still on its way is not booked against the new list
}

int KAVOImageLoader::findNext(int from) const {
    const int count = static_cast<int>(mImageUrls.size());
    int index = from;
    for (int tries = 0; tries < count; ++tries, ++index) {
        if (index >= count || index < 0) index = 0;
        if (mImageLoadTimes[index] > 0) return index;
    }
    return -1;
}

void KAVOImageLoader::startQueue() {
    // At most one image request is out; the answer to it starts the next one.
    while (!m_outstanding && !mImageUrls.empty()) {
        const int next = findNext(m_cursor);
        if (next < 0) return;   // every URL has succeeded or used up its attempts
        m_cursor = next;
        if (!isRequestable(mImageUrls[next])) {
            // Nothing would be sent and no answer would come: give it up instead of stalling.
            mImageLoadTimes[next] = 0;
            continue;
        }
        m_outstanding = true;
        m_sentGeneration = m_queueGeneration;
        sendRequest(mImageUrls[next]);
    }
}

void KAVOImageLoader::onResponse(bb::HttpClient*, bb::HttpResponse* response) {
    m_outstanding = false;
    const bool stale = m_sentGeneration != m_queueGeneration || m_cursor >= static_cast<int>(mImageUrls.size());
    if (stale) {
        startQueue();   // the list it was asked for is gone; the current one goes on
        return;
    }
    bool succeeded = false;
    // isSucceed is false for a cut transfer or one over the size cap, even with status 200.
    if (response && response->isSucceed() && response->getResponseCode() == 200 && response->getHttpRequest()) {
        const std::string& url = response->getHttpRequest()->getUrl();
        const std::string name = getImageFileName(url);
        const std::vector<char>* body = response->getResponseData();
        // An empty or broken picture would count as ready and show nothing: a failed attempt.
        if (!name.empty() && body && !decodes(*body)) {
            bb::log("promotion: %s is not a picture the game can show (%zu bytes); not kept", url.c_str(), body->size());
        } else if (!name.empty()) {
            succeeded = writeImageToFile(response->getResponseData(), name);
        }
    }
    restartQueue(succeeded);
}

void KAVOImageLoader::restartQueue(bool succeeded) {
    if (succeeded)
        requestSucceedAndRestartQueue();
    else
        requestFailedAndRestartQueue();
}

void KAVOImageLoader::requestSucceedAndRestartQueue() {
    mImageLoadTimes[m_cursor] = 0;
    ++m_cursor;
    startQueue();
}

void KAVOImageLoader::requestFailedAndRestartQueue() {
    if (mImageLoadTimes[m_cursor] > 0) --mImageLoadTimes[m_cursor];
    ++m_cursor;
    startQueue();
}

std::string KAVOImageLoader::getImageFileName(const std::string& url) {
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos || slash + 1 >= url.size()) return "";
    const std::string name = url.substr(slash + 1);
    return isPlainCacheName(name) ? urlTag(url) + "-" + name : "";
}

bool KAVOImageLoader::hasPictureHeader(const uint8_t* data, size_t size) {
    bb::PictureHeader header;
    std::string why;
    return size > 0 && bb::PictureHeader::read(data, size, header) && bb::PictureHeader::fits(header.width, header.height, why);
}

bool KAVOImageLoader::decodes(const std::vector<char>& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!hasPictureHeader(data, bytes.size())) return false;
    bb::ImageDecoder* decoder = bb::Backend<bb::ImageDecoder>::get();
    // Without a decoder (a build that shows no pictures) the header is all that can be checked.
    return !decoder || !decoder->decode(data, bytes.size()).empty();
}

bool KAVOImageLoader::isPlainCacheName(const std::string& name) {
    if (name.empty() || name.size() > kMaxCacheNameBytes || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    }
    for (const char* own : kOwnFiles) {
        if (name.compare(0, std::char_traits<char>::length(own), own) == 0) return false;
    }
    return true;
}

bool KAVOImageLoader::writeImageToFile(std::vector<char>* data, std::string fileName) {
    if (!data || !isPlainCacheName(fileName) || fileName.size() > kMaxCacheNameBytes + kUrlTagBytes) return false;
    const std::string path = bb::FileUtils::getInstance()->getWritablePath() + fileName;
    return bb::FileUtils::getInstance()->writeDataToFile(data->data(), data->size(), path);
}
