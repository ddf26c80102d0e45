#pragma once

#include <cstddef>
#include <string>

#include "framework/GatePass.h"

namespace bb {
class HttpClient;
class HttpResponse;
}  // namespace bb

// The one front through which the game reaches the settings store, the sound engine and the
// host activity. Every scene and overlay calls it; it calls nothing of the game.
class KAVOManager {
public:
    static KAVOManager* getInstance();
    virtual ~KAVOManager() = default;

    // Once at launch: preloads the music and every effect.
    void init();
    void preload();

    // Settings: thin wrappers over the store; keys and values pass through unchanged.
    void setBoolForKey(const std::string& key, bool value);
    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    int getIntegerForKey(const std::string& key);
    void setStringForKey(const std::string& key, const std::string& value);
    std::string getStringForKey(const std::string& key);

    // Sound switches, stored in the settings.
    bool isMusicEnable();
    bool isSoundEnable();
    void setMusicEnable(bool on);   // off stops playing music; on starts nothing
    void setSoundEnable(bool on);   // effects already playing run to their end

    void preloadEffect(const std::string& file);          // whatever the switch says
    void playBackgroundMusic(const std::string& file);    // only when on and nothing plays
    void playEffect(const std::string& file);              // once, pitch 1, pan 0, gain 1

    // Host activity: static void methods of the host class; a failed lookup does nothing.
    void analytics(const std::string& category, const std::string& action,
                   const std::string& label, int value);
    void hideLoadingImage();
    // The three that leave the game, each for the parental gate's pass (framework/GatePass.h),
    // which it spends; an empty pass opens nothing and is a caller mistake.
    void openURL(GatePass pass, const std::string& url);
    void gotoComment(GatePass pass);
    void gotoDevelopmentWebAndroid(GatePass pass);

    // Leaderboards are not wired on this platform.
    void reportScore(int score, const std::string& leaderboardId);

    // One POST to the configuration server; a successful (2xx) reply body of at most
    // kMaxServerReplyBytes is stored as text under "SERVER_CONFIG_KEY"; anything else keeps the
    // previous value.
    void requestConfigFromServer();
    static constexpr size_t kMaxServerReplyBytes = 64 * 1024;
    void onServerResponse(bb::HttpClient* client, bb::HttpResponse* response);

    static const char* const kHostClass;

private:
    KAVOManager() = default;
    KAVOManager(const KAVOManager&) = delete;
    KAVOManager& operator=(const KAVOManager&) = delete;
};
