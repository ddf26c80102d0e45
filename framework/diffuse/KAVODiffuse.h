#pragma once

#include <string>
#include <vector>

#include "framework/GatePass.h"
#include "framework/diffuse/KAVODiffuseThumbPosition.h"
#include "framework/diffuse/KAVOHttpRequest.h"

namespace bb {
class Layer;
}
class KAVODiffuseData;
class KAVODiffuseDelegator;

// The cross-promotion manager. At start-up it asks the promotion server for the catalogue of
// the maker's other apps, falls back to the copy downloaded last time and then to the one
// packaged with the game (one catalogue per run), and keeps its entries. Scenes call diffuse()
// at fixed moments; persistent counters decide whether a dialog shows and which one.
class KAVODiffuse : public KAVOHttpRequest {
public:
    // Settings keys.
    static constexpr const char* kLaunchTimeKey = "DIFFUSE_LAUNCH_TIME";
    static constexpr const char* kCallTimesKey = "DIFFUSE_CALL_TIMES";
    static constexpr const char* kHasRateKey = "DIFFUSE_HAS_RATE";
    // Files.
    static constexpr const char* kPackagedCatalogue = "diffusex/diffusex.json";
    static constexpr const char* kDownloadedCatalogue = "morphbot.json";   // in the writable folder
    // A catalogue of a hundred apps is about 30 KB; 256 KiB is plenty and keeps a wrong server
    // from filling memory or the disk.
    static constexpr size_t kMaxCatalogueBytes = 256u << 10;

    static KAVODiffuse* getInstance();
    static KAVODiffuse* instance;
    ~KAVODiffuse() override;

    // False in a build without promotion ("promotion": false, framework/AppConfig.h): then
    // init sends no request and loads no catalogue, diffuse, showThumb and showAboutUs show
    // nothing, and the scenes leave out their more-games buttons.
    static bool isEnabled();

    void init();   // once at start-up, after KAVOManager: the two steps below at once
    // init in two steps, so that the game's first screen is drawn before the store is written
    // or the network asked: what that screen's first decision needs (whether the game was
    // launched before; the local copies when no server can answer, so the thumb shows at
    // once), then, once it is drawn, the launch stored and the catalogue asked for.
    void prepareFirstDecision();
    void startCatalogue();
    // Called at the fixed moments with a null delegator and the period 5; true when a dialog
    // was added to `layer`.
    bool diffuse(KAVODiffuseDelegator* delegator, bb::Layer* layer, int period);
    // A screen rebuilt in place (a live reload of its files) is no new visit: while this is
    // false, diffuse counts nothing and shows nothing.
    void setCountingVisits(bool counting) { m_countingVisits = counting; }
    // When the next diffuse(…, period) call will bring up an interstitial: its pictures asked
    // for ahead, so the dialog that calls it opens within a refresh. Counts nothing.
    void prefetchNextDiffuse(int period);
    void showThumb(bb::Layer* layer, KAVODiffuseThumbPosition::Position position);
    bool showAboutUs(KAVODiffuseDelegator* delegator, bb::Layer* layer);
    // Ways out of the game: only with the parental gate's pass (framework/GatePass.h).
    void more(GatePass pass);                    // the maker's web site
    void openURL(GatePass pass, std::string url);   // through the host
    KAVODiffuseData* getDiffuseData();   // the next entry whose images are on the device, or null

    void onResponse(bb::HttpClient* client, bb::HttpResponse* response) override;

    bool loadConfigFromHistory();
    bool loadConfigFromPackage();
    bool parseJson(const char* text);
    bool parseJson(const std::string& text);   // the same, for a text that may hold NUL bytes

    static std::string catalogueUrl();   // the server base URL + "android/morphbot.json"
    const std::vector<KAVODiffuseData*>& getEntries() const { return m_entries; }
    unsigned getCursor() const { return m_cursor; }
    bool isWaitingForCatalogue() const { return m_waitingForCatalogue; }

protected:
    size_t maxBodySize() const override { return kMaxCatalogueBytes; }

private:
    KAVODiffuse() = default;
    void releaseEntries();
    void loadLocalCatalogue();
    void flushStore();

    std::string m_writablePath;
    std::vector<KAVODiffuseData*> m_entries;   // one reference each
    unsigned m_cursor = 0;
    bool m_firstCallDone = false;
    bool m_countingVisits = true;
    bool m_launchedBefore = false;
    bool m_launchToStore = false;   // prepared, the launch not stored nor the catalogue asked for yet
    bool m_waitingForCatalogue = false;   // the one catalogue request of the run is out
};
