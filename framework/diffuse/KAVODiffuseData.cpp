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
    return !path.empty() && bb::FileUtils::getInstance()->isFileExist(path);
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
