#include "framework/diffuse/KAVODiffuse.h"

#include <climits>

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/net/HttpResponse.h"
#include "engine/settings/SettingsStore.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Layer.h"
#include "framework/AppConfig.h"
#include "framework/KAVOManager.h"
#include "framework/diffuse/KAVODiffuseAboutUs.h"
#include "framework/diffuse/KAVODiffuseData.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "framework/diffuse/KAVODiffuseThumb.h"
#include "framework/diffuse/KAVOImageLoader.h"

KAVODiffuse* KAVODiffuse::instance = nullptr;

namespace {

// The catalogue comes from the network: invalid UTF-8 does not parse, and nesting of any
// depth is parsed without recursion.
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

// A member that is missing or not a string, and every member of an element that is not an
// object, read as the empty string.
std::string stringMember(const rapidjson::Value& element, const char* name) {
    if (!element.IsObject()) return "";
    auto it = element.FindMember(name);
    if (it == element.MemberEnd() || !it->value.IsString()) return "";
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace

KAVODiffuse* KAVODiffuse::getInstance() {
    if (!instance) instance = new KAVODiffuse();   // kept for the whole run
    return instance;
}

KAVODiffuse::~KAVODiffuse() { releaseEntries(); }

std::string KAVODiffuse::catalogueUrl() {
    return AppConfig::current().promotionServerUrl + "android" + "/" + kDownloadedCatalogue;
}

bool KAVODiffuse::isEnabled() { return AppConfig::current().promotion; }

void KAVODiffuse::init() {
    prepareFirstDecision();
    startCatalogue();
}

void KAVODiffuse::prepareFirstDecision() {
    releaseEntries();
    m_cursor = 0;
    m_writablePath = bb::FileUtils::getInstance()->getWritablePath();
    m_firstCallDone = false;
    m_waitingForCatalogue = false;
    m_launchToStore = false;
    if (!isEnabled()) {
        // A build without promotion: no request, no catalogue, no pictures, and the stored
        // counters are left as they are.
        m_launchedBefore = false;
        bb::log("promotion: off in this build");
        return;
    }
    m_launchedBefore = bb::SettingsStore::getInstance()->getBoolForKey(kLaunchTimeKey, false);
    m_launchToStore = true;
    // No answer would ever come, so the local copies are the catalogue of this run.
    if (!isRequestable(catalogueUrl())) loadLocalCatalogue();
}

void KAVODiffuse::startCatalogue() {
    if (!m_launchToStore) return;   // promotion off, or this run's launch is stored already
    m_launchToStore = false;
    bb::SettingsStore::getInstance()->setBoolForKey(kLaunchTimeKey, true);
    flushStore();
    const std::string url = catalogueUrl();
    if (!isRequestable(url)) return;
    m_waitingForCatalogue = true;
    sendRequest(url);
}

void KAVODiffuse::onResponse(bb::HttpClient*, bb::HttpResponse* response) {
    if (!m_waitingForCatalogue) return;   // one catalogue per run
    m_waitingForCatalogue = false;
    // Only a complete 2xx answer is a catalogue: an error page that happens to be valid JSON
    // (a 404 of a proxy, a stale copy behind a 500) must not replace the last good one.
    if (!response || !response->isSucceed()) {
        loadLocalCatalogue();
        return;
    }
    const std::vector<char>& body = response->getResponseDataRef();
    const std::string text(body.begin(), body.end());
    if (parseJson(text)) {
        bb::FileUtils::getInstance()->writeStringToFile(text, m_writablePath + kDownloadedCatalogue);
        return;
    }
    loadLocalCatalogue();
}

void KAVODiffuse::loadLocalCatalogue() {
    if (!loadConfigFromHistory()) loadConfigFromPackage();
}

bool KAVODiffuse::loadConfigFromHistory() {
    const std::string path = m_writablePath + kDownloadedCatalogue;
    bb::FileUtils* files = bb::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    const std::string text = files->getStringFromFile(path);
    return !text.empty() && parseJson(text);
}

bool KAVODiffuse::loadConfigFromPackage() {
    const std::string text = bb::FileUtils::getInstance()->getStringFromFile(kPackagedCatalogue);
    return !text.empty() && parseJson(text);
}

bool KAVODiffuse::parseJson(const char* text) { return text && parseJson(std::string(text)); }

bool KAVODiffuse::parseJson(const std::string& text) {
    if (text.size() > kMaxCatalogueBytes) return false;
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    auto apps = document.FindMember("apps");
    if (apps == document.MemberEnd() || !apps->value.IsArray()) return false;

    releaseEntries();
    KAVOImageLoader* loader = KAVOImageLoader::getInstance();
    loader->clearQueue();
    for (const rapidjson::Value& element : apps->value.GetArray()) {
        KAVODiffuseData* entry = KAVODiffuseData::create();
        entry->setName(stringMember(element, "name"));
        entry->setIconUrl(stringMember(element, "icon_url"));
        entry->setImageUrl(stringMember(element, "image_url"));
        entry->setMarketUrl(stringMember(element, "market_url"));
        entry->prepare();
        entry->retain();
        m_entries.push_back(entry);
    }
    loader->startQueue();
    return true;
}

void KAVODiffuse::releaseEntries() {
    for (KAVODiffuseData* entry : m_entries) entry->release();
    m_entries.clear();
}

KAVODiffuseData* KAVODiffuse::getDiffuseData() {
    for (size_t tries = 0; tries < m_entries.size(); ++tries) {
        if (m_cursor >= m_entries.size()) m_cursor = 0;
        KAVODiffuseData* entry = m_entries[m_cursor++];
        if (entry->diffuseDataReady()) return entry;
    }
    return nullptr;
}

bool KAVODiffuse::diffuse(KAVODiffuseDelegator* delegator, bb::Layer* layer, int period) {
    if (!isEnabled() || !m_countingVisits) return false;   // nothing counted, nothing shown
    if (!m_firstCallDone) {
        m_firstCallDone = true;
        return m_launchedBefore && showAboutUs(delegator, layer);
    }
    if (period <= 0 || !layer) return false;

    bb::SettingsStore* store = bb::SettingsStore::getInstance();
    const int count = store->getIntegerForKey(kCallTimesKey, 0);
    // A tampered store holding the largest int cannot make it overflow.
    store->setIntegerForKey(kCallTimesKey, count < INT_MAX ? count + 1 : count);
    flushStore();
    if (count % period != 0) return false;

    const int turn = count / period;
    if (turn % period == 0 && !store->getBoolForKey(kHasRateKey, false)) {
        if (KAVODiffuseLikeConfirm* like = KAVODiffuseLikeConfirm::create(delegator, layer)) {
            layer->addChild(like);
            return true;
        }
    }
    if (KAVODiffuseData* entry = getDiffuseData()) {
        if (KAVODiffuseInterstitial* interstitial = KAVODiffuseInterstitial::create(delegator, entry)) {
            layer->addChild(interstitial);
            return true;
        }
    }
    return false;
}

void KAVODiffuse::prefetchNextDiffuse(int period) {
    if (!isEnabled() || !m_countingVisits || !m_firstCallDone || period <= 0) return;
    bb::SettingsStore* store = bb::SettingsStore::getInstance();
    const int count = store->getIntegerForKey(kCallTimesKey, 0);
    if (count % period != 0) return;
    // The like prompt comes instead (diffuse's rule): its sheet is what the dialog waits for.
    if ((count / period) % period == 0 && !store->getBoolForKey(kHasRateKey, false))
        return KAVODiffuseLikeConfirm::prefetchPictures();
    // The entry getDiffuseData() will hand out, found without moving the cursor.
    for (size_t tries = 0; tries < m_entries.size(); ++tries) {
        const KAVODiffuseData* entry = m_entries[(m_cursor + tries) % m_entries.size()];
        if (entry->diffuseDataReady()) return KAVODiffuseInterstitial::prefetchPictures(entry);
    }
}

bool KAVODiffuse::showAboutUs(KAVODiffuseDelegator* delegator, bb::Layer* layer) {
    if (!layer || !isEnabled()) return false;
    KAVODiffuseAboutUs* aboutUs = KAVODiffuseAboutUs::create(delegator);
    if (!aboutUs) return false;
    layer->addChild(aboutUs);
    return true;
}

void KAVODiffuse::showThumb(bb::Layer* layer, KAVODiffuseThumbPosition::Position position) {
    if (!layer || !isEnabled()) return;
    if (KAVODiffuseThumb* thumb = KAVODiffuseThumb::create(layer, position)) layer->addChild(thumb);
}

void KAVODiffuse::more(GatePass pass) { openURL(std::move(pass), AppConfig::current().makerWebUrl); }

void KAVODiffuse::openURL(GatePass pass, std::string url) { KAVOManager::getInstance()->openURL(std::move(pass), url); }

void KAVODiffuse::flushStore() { bb::SettingsStore::getInstance()->flush(); }
