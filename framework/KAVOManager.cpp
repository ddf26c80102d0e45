/*
 * Routes the game's calls to the settings store, the audio engine, the host activity and the
 * configuration server through one shared instance. Sound calls first read their switch from the
 * settings, so a change takes effect at the next call without any cached state. Calls that leave
 * the game must spend a gate pass before the host is reached. A server reply comes back later
 * through onServerResponse, which checks it and stores it as a setting.
 */
#include "framework/KAVOManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/SettingsStore.h"
#include "framework/AppConfig.h"
#include "framework/SoundFiles.h"

namespace {

// Made when the program loads, before the engine starts; never torn down.
KAVOManager* const s_instance = KAVOManager::getInstance();

// Keys of saved settings: renaming one would lose the player's choice and bring back the default,
// which is on.
const char* const kMusicSwitch = "IS_MUSIC_ENABLE";
const char* const kSoundSwitch = "IS_SOUND_ENABLE";

bb::SettingsStore* store() { return bb::SettingsStore::getInstance(); }
bb::AudioEngine* audio() { return bb::AudioEngine::getInstance(); }

// The signature is in JNI form and must agree with args in number, order and type; it is text, so
// the compiler cannot check it.
void callHost(const char* method, const char* signature, const std::vector<bb::HostArg>& args = {}) {
    bb::HostBridge::callWithArgs(KAVOManager::kHostClass, method, signature, args);
}

// A way out of the game goes to the host only with a pass the parental gate gave.
bool spend(GatePass& pass, const char* method) {
    // Taken by reference, so the caller's own pass is emptied and a second spend of it fails.
    if (pass.spend()) return true;
    bb::logMistake("KAVOManager::%s without the parental gate's pass: nothing is opened", method);
    return false;
}

}  // namespace

const char* const KAVOManager::kHostClass = "com.kavoplay.gearbeast.clawstorm.AppActivity";

// A local static is built on the first call, so code that runs while the program loads can already
// use it, whatever the order of initialisation.
KAVOManager* KAVOManager::getInstance() {
    static KAVOManager instance;
    return &instance;
}

void KAVOManager::init() { preload(); }

void KAVOManager::preload() {
    audio()->preloadBackgroundMusic(sound::kGameMusic);
    // Loaded whatever the sound switch says, so effects are ready if the player turns sound on
    // later.
    for (const char* effect : sound::kPreloadedEffects) audio()->preloadEffect(effect);
}

void KAVOManager::setBoolForKey(const std::string& key, bool value) { store()->setBoolForKey(key, value); }
// A key that was never stored reads as false; use the overload below where the default should
// differ.
bool KAVOManager::getBoolForKey(const std::string& key) { return store()->getBoolForKey(key, false); }
bool KAVOManager::getBoolForKey(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key, defaultValue);
}
void KAVOManager::setIntegerForKey(const std::string& key, int value) { store()->setIntegerForKey(key, value); }
int KAVOManager::getIntegerForKey(const std::string& key) { return store()->getIntegerForKey(key, 0); }
void KAVOManager::setStringForKey(const std::string& key, const std::string& value) {
    store()->setStringForKey(key, value);
}
std::string KAVOManager::getStringForKey(const std::string& key) { return store()->getStringForKey(key, ""); }

bool KAVOManager::isMusicEnable() { return getBoolForKey(kMusicSwitch, true); }
bool KAVOManager::isSoundEnable() { return getBoolForKey(kSoundSwitch, true); }

void KAVOManager::setMusicEnable(bool on) {
    setBoolForKey(kMusicSwitch, on);
    // The setting is saved first and the running track stopped after, as playBackgroundMusic looks
    // at the switch only when a track is to start.
    if (!on && audio()->isBackgroundMusicPlaying()) audio()->stopBackgroundMusic(false);
}

void KAVOManager::setSoundEnable(bool on) { setBoolForKey(kSoundSwitch, on); }

void KAVOManager::preloadEffect(const std::string& file) { audio()->preloadEffect(file); }

void KAVOManager::playBackgroundMusic(const std::string& file) {
    // A track that already plays is never restarted or replaced, whatever file is asked for.
    if (!isMusicEnable() || audio()->isBackgroundMusicPlaying()) return;
    audio()->playBackgroundMusic(file, true);
}

void KAVOManager::playEffect(const std::string& file) {
    // Checked at each call, so turning sound off silences the next effect but does not cut one
    // already playing.
    if (!isSoundEnable()) return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void KAVOManager::analytics(const std::string& category, const std::string& action, const std::string& label,
                            int value) {
    // Three strings and an int, returning void: the list below follows the same order.
    callHost("analytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
             {bb::HostArg(category), bb::HostArg(action), bb::HostArg(label), bb::HostArg(value)});
}

void KAVOManager::openURL(GatePass pass, const std::string& url) {
    // The host's method has another name than this one. It is looked up by that string at run
    // time, so the two sides must change together.
    if (spend(pass, "openURL")) callHost("gotoOtherGame", "(Ljava/lang/String;)V", {bb::HostArg(url)});
}

void KAVOManager::gotoComment(GatePass pass) {
    if (spend(pass, "gotoComment")) callHost("gotoComment", "()V");
}

void KAVOManager::gotoDevelopmentWebAndroid(GatePass pass) {
    if (spend(pass, "gotoDevelopmentWebAndroid")) callHost("gotoDevelopmentWeb", "()V");
}
void KAVOManager::hideLoadingImage() { callHost("setLoadingHide", "()V"); }

void KAVOManager::reportScore(int score, const std::string& leaderboardId) {
    // No leaderboard service on this platform; the line shows what a device would send.
    bb::log("leaderboard '%s': score %d", leaderboardId.c_str(), score);
}

void KAVOManager::requestConfigFromServer() {
    auto* request = new bb::HttpRequest();
    // The address is joined without a separator, so configServerUrl has to end with a slash.
    request->setUrl(AppConfig::current().configServerUrl + "request_promotion.php");
    request->setRequestType(bb::HttpRequest::Type::POST);
    request->setRequestData("", 0);
    // Capturing this is sound although the reply comes later: the manager is a static object that
    // lives as long as the program.
    request->setResponseCallback(
        [this](bb::HttpClient* client, bb::HttpResponse* response) { onServerResponse(client, response); });
    bb::HttpClient::getInstance()->send(request);
    // Gives up the reference from new; from here on the request lives only as long as others hold
    // it.
    request->release();
}

void KAVOManager::onServerResponse(bb::HttpClient*, bb::HttpResponse* response) {
    // Only a successful reply replaces the last one: an error page, a timeout or a reply too
    // large to be a configuration keeps the value the game already has.
    if (!response) return;
    const long code = response->getResponseCode();
    // Both tests are needed: a server can answer in full with an error such as 404. A 204 without
    // a body passes, and an empty text is stored.
    if (!response->isSucceed() || code < 200 || code > 299) {
        bb::log("config server: request failed (status %ld); keeping the previous reply", code);
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    // The limit is 65536 bytes: a reply of exactly that size is kept, one of 65537 is dropped
    // whole and not cut short.
    if (body.size() > kMaxServerReplyBytes) {
        bb::log("config server: reply of %zu bytes is larger than %zu; keeping the previous reply", body.size(),
                kMaxServerReplyBytes);
        return;
    }
    // Built from the byte range because the body is a plain vector with no closing zero to mark
    // its end.
    setStringForKey("SERVER_CONFIG_KEY", std::string(body.begin(), body.end()));
}
