#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace bb {
class Sprite;
}

// One promoted app of the catalogue: a name, a small icon for the thumb, a large picture for
// the interstitial and the link its confirm opens. An image is either a packaged picture path
// or an absolute URL that KAVOImageLoader downloads once into the writable folder. The
// catalogue manager owns the entries; dialogs and the thumb only borrow them.
class KAVODiffuseData : public bb::Ref {
public:
    static KAVODiffuseData* create();
    ~KAVODiffuseData() override = default;

    const std::string& getName() const { return m_name; }
    const std::string& getIconUrl() const { return m_iconUrl; }
    const std::string& getImageUrl() const { return m_imageUrl; }
    const std::string& getMarketUrl() const { return m_marketUrl; }
    void setName(const std::string& value) { m_name = value; }
    void setIconUrl(const std::string& value) { m_iconUrl = value; }
    void setImageUrl(const std::string& value) { m_imageUrl = value; }
    void setMarketUrl(const std::string& value) { m_marketUrl = value; }

    // Queues the downloads this entry still needs: server images that are not on the device.
    void prepare();
    // Both images are on the device (asked afresh every time: a deleted file counts again).
    bool diffuseDataReady() const;

    // getTextureResPath(url) exists and, for a download, is a PNG or JPEG the game takes
    bool fileReady(const std::string& url) const;
    static bool fileFromServer(const std::string& url);  // contains "://"
    // The cache file for a server URL (empty when the URL gives no safe cache name), the
    // packaged path unchanged for anything else.
    static std::string getTextureResPath(const std::string& url);
    static bb::Sprite* getTexture(const std::string& url);   // a new sprite, or null

private:
    KAVODiffuseData() = default;

    std::string m_name;
    std::string m_iconUrl;
    std::string m_imageUrl;
    std::string m_marketUrl;
};
