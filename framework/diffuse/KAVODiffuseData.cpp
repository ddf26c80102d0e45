#include "framework/diffuse/KAVODiffuseData.h"

#include "engine/resources/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "framework/diffuse/KAVOImageLoader.h"

KAVODiffuseData* KAVODiffuseData::create() {
    auto* data = new KAVODiffuseData();
    data->autorelease();
    return data;
}

void KAVODiffuseData::prepare() {
    for (const std::string* url : {&m_iconUrl, &m_imageUrl}) {
        if (!fileReady(*url) && fileFromServer(*url)) KAVOImageLoader::getInstance()->addQueue(*url);
    }
}

bool KAVODiffuseData::diffuseDataReady() const { return fileReady(m_iconUrl) && fileReady(m_imageUrl); }

bool KAVODiffuseData::fileReady(const std::string& url) const {
    const std::string path = getTextureResPath(url);
    bb::FileUtils* files = bb::FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) return false;
    if (!fileFromServer(url)) return true;
    // A downloaded file must still be a picture: an empty or cut one would show nothing.
    const std::vector<uint8_t> bytes = files->getDataFromFile(path);
    return KAVOImageLoader::hasPictureHeader(bytes.data(), bytes.size());
}

bool KAVODiffuseData::fileFromServer(const std::string& url) { return url.find("://") != std::string::npos; }

std::string KAVODiffuseData::getTextureResPath(const std::string& url) {
    if (!fileFromServer(url)) return url;
    const std::string name = KAVOImageLoader::getImageFileName(url);
    // Without a safe name there is no cache file, and the writable folder itself must never
    // pass for one.
    if (name.empty()) return "";
    return bb::FileUtils::getInstance()->getWritablePath() + name;
}

bb::Sprite* KAVODiffuseData::getTexture(const std::string& url) {
    const std::string path = getTextureResPath(url);
    return path.empty() ? nullptr : bb::Sprite::create(path);
}
