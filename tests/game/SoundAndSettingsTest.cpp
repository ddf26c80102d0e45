/*
 * Drives the manager's music, effects, stored settings, host calls and server replies through its
 * public methods and checks what came out at the other end. The evidence is the audio call log,
 * the values read back by key and the list of host calls. The counts are totals, so each step
 * within a test builds on the ones before it, and reordering steps changes the expected numbers.
 */
#include "framework/KAVOManager.h"

#include "tests/game/GameFixture.h"
#include "engine/net/HttpResponse.h"
#include "tests/CallerMistakes.h"
#include "tests/game/GateHelpers.h"

namespace {

class SoundAndSettings : public GameFixture {
protected:
    KAVOManager* manager() { return KAVOManager::getInstance(); }
    static constexpr const char* kMusic = "sound/game_music.mp3";
};

TEST_F(SoundAndSettings, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(manager()->isMusicEnable());
    EXPECT_TRUE(manager()->isSoundEnable());
    // An absent key gives back the fallback passed in, so this fails only if false had been
    // stored. The reads below pass no fallback and get 0, false and an empty string.
    EXPECT_TRUE(manager()->getBoolForKey("IS_MUSIC_ENABLE", true));
    EXPECT_EQ(manager()->getIntegerForKey("assemble_completed_index"), 0);
    EXPECT_FALSE(manager()->getBoolForKey("is_assemble_completed"));
    EXPECT_EQ(manager()->getStringForKey("SERVER_CONFIG_KEY"), "");
}

TEST_F(SoundAndSettings, PreloadsTheMusicThenEveryEffectInOrderAndAllExist) {
    manager()->preload();
    const auto& calls = audio().calls();
    // One music track and nineteen effects make twenty. This has to be an ASSERT, because the
    // fixed indexes up to 19 below would otherwise read past the end of a shorter log.
    ASSERT_EQ(calls.size(), 20u);
    EXPECT_EQ(calls[0].op, "preloadMusic");
    EXPECT_EQ(calls[0].file, kMusic);
    EXPECT_EQ(calls[1].file, "sound/pressed.mp3");
    EXPECT_EQ(calls[7].file, "sound/enemy_hit.msp3");
    EXPECT_EQ(calls[19].file, "sound/sound_plane_exploded.wav");
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].op, "preloadEffect") << calls[i].file;
    for (const auto& call : calls) EXPECT_TRUE(call.found) << call.file << " is not in the asset tree";
}

TEST_F(SoundAndSettings, MusicSwitchOffPlaysNothingAndSwitchingOnStartsNothing) {
    manager()->setMusicEnable(false);
    manager()->playBackgroundMusic(kMusic);
    EXPECT_EQ(soundCalls("playMusic", kMusic), 0);
    manager()->setMusicEnable(true);
    // Still 0: turning the switch on does not make up for the play request refused while it was
    // off. Music needs a new playBackgroundMusic call, which then gives the single looping entry.
    EXPECT_EQ(soundCalls("playMusic", kMusic), 0);
    manager()->playBackgroundMusic(kMusic);
    EXPECT_EQ(soundCalls("playMusic", kMusic), 1);
    EXPECT_TRUE(audio().calls().back().loop);
}

TEST_F(SoundAndSettings, SwitchingMusicOffStopsOnlyWhatPlays) {
    manager()->setMusicEnable(false);  // nothing plays: only the switch changes
    EXPECT_EQ(soundCalls("stopMusic", ""), 0);
    EXPECT_FALSE(manager()->isMusicEnable());

    // The switch has to go back on first, or the play request would be refused and there would be
    // nothing for the second switch-off to stop.
    manager()->setMusicEnable(true);
    manager()->playBackgroundMusic(kMusic);
    manager()->setMusicEnable(false);
    EXPECT_EQ(soundCalls("stopMusic", ""), 1);
    EXPECT_FALSE(bb::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SoundAndSettings, RunningTrackIsNeverRestartedOrReplaced) {
    manager()->playBackgroundMusic(kMusic);
    manager()->playBackgroundMusic(kMusic);
    manager()->playBackgroundMusic("sound/other.mp3");
    EXPECT_EQ(soundCalls("playMusic", kMusic), 1);
    // Another file name makes no difference while a track runs: the request is dropped, not
    // queued, and the current music stays as it was.
    EXPECT_EQ(soundCalls("playMusic", "sound/other.mp3"), 0);
    EXPECT_EQ(audio().currentMusic(), kMusic);
}

TEST_F(SoundAndSettings, EffectsFollowTheSoundSwitchButPreloadingDoesNot) {
    manager()->playEffect("sound/pressed.mp3");
    ASSERT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1);
    const auto& played = audio().calls().back();
    EXPECT_FALSE(played.loop);
    EXPECT_FLOAT_EQ(played.pitch, 1.0f);
    EXPECT_FLOAT_EQ(played.pan, 0.0f);
    EXPECT_FLOAT_EQ(played.gain, 1.0f);

    manager()->setSoundEnable(false);
    manager()->playEffect("sound/pressed.mp3");
    manager()->preloadEffect("sound/fire.mp3");
    // The 1 is the play made before the switch went off, so the muted request added nothing. The
    // preload was logged with the sound off, which leaves the effect loaded for when it is turned
    // on again.
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1);
    EXPECT_EQ(soundCalls("preloadEffect", "sound/fire.mp3"), 1);
}

TEST_F(SoundAndSettings, SwitchesPersistAcrossReopening) {
    manager()->setMusicEnable(false);
    manager()->setIntegerForKey("assemble_completed_index", 2);
    bb::SettingsStore::destroyInstance();  // as if the game had been closed
    // Both values differ from the defaults, true and 0, so a store that came back empty would fail
    // here.
    EXPECT_FALSE(manager()->isMusicEnable());
    EXPECT_EQ(manager()->getIntegerForKey("assemble_completed_index"), 2);
}

TEST_F(SoundAndSettings, HostCallsUseTheActivityClassAndSignatures) {
    manager()->analytics("ASSEMBLE", "ASSEMBLESTEP", "step_1", 1);
    // The three ways out, each with a pass of the parental gate answered from the screen.
    manager()->openURL(gate_test::answeredPass(driver()), "https://example.invalid/page");
    manager()->gotoComment(gate_test::answeredPass(driver()));
    manager()->gotoDevelopmentWebAndroid(gate_test::answeredPass(driver()));
    manager()->hideLoadingImage();
    const auto& calls = bb::HostBridge::getCalls();
    // Five manager calls give exactly five host calls, in the order made, so answering the gate
    // must not add any of its own. The loop below relies on this size.
    ASSERT_EQ(calls.size(), 5u);
    // Method names with their JNI descriptors: the argument types stand in the brackets and V
    // after them means no result. The first takes three strings and an int (I), matching the four
    // arguments checked at the end.
    const std::pair<const char*, const char*> expected[] = {
        {"analytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
        {"gotoOtherGame", "(Ljava/lang/String;)V"},
        {"gotoComment", "()V"},
        {"gotoDevelopmentWeb", "()V"},
        {"setLoadingHide", "()V"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].className, "com.kavoplay.gearbeast.clawstorm.AppActivity");
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].signature, expected[i].second);
        EXPECT_TRUE(calls[i].delivered) << calls[i].method;
    }
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[2]), "step_1");
    EXPECT_EQ(std::get<int>(calls[0].args[3]), 1);
}

// Without the gate's pass (or with one spent already) no way out reaches the host: each try is
// a caller mistake and opens nothing.
TEST_F(SoundAndSettings, AWayOutWithoutTheGatesPassOpensNothing) {
    {
        // Four mistakes are expected: three calls with GatePass::none() and one with a pass
        // already moved from. The inner block ends the expectation's life before the host's
        // records are checked.
        ExpectCallerMistakes expect(4);
        manager()->openURL(GatePass::none(), "https://example.invalid/page");
        manager()->gotoComment(GatePass::none());
        manager()->gotoDevelopmentWebAndroid(GatePass::none());
        GatePass pass = gate_test::answeredPass(driver());
        GatePass moved = std::move(pass);
        manager()->openURL(std::move(pass), "https://example.invalid/again");   // the empty one
        // Moving carries the validity over to the new owner. The refused call was given the
        // emptied source, so this pass is still unspent.
        EXPECT_TRUE(moved.isValid());
    }
    // Counts cannot be negative, so a sum of 0 means that none of the three methods was called.
    EXPECT_EQ(hostCalls("gotoOtherGame") + hostCalls("gotoComment") + hostCalls("gotoDevelopmentWeb"), 0);
    EXPECT_TRUE(gate_test::linksInHostLog().empty());
}

// Only a successful reply of sane size replaces the stored one; a failure keeps it.
TEST_F(SoundAndSettings, OnlyASuccessfulServerReplyReplacesTheStoredOne) {
    manager()->onServerResponse(nullptr, nullptr);  // no response object: ignored
    EXPECT_EQ(manager()->getStringForKey("SERVER_CONFIG_KEY"), "");

    // Feeds one made-up reply to the handler and returns what is stored afterwards. The response
    // is released only once the handler has returned, so the text read back cannot depend on the
    // response still being alive.
    auto reply = [&](bool succeed, long status, std::vector<char> body) {
        auto* response = new bb::HttpResponse(nullptr);
        response->setSucceed(succeed);
        response->setResponseCode(status);
        response->setResponseData(std::move(body));
        manager()->onServerResponse(nullptr, response);
        response->release();
        return manager()->getStringForKey("SERVER_CONFIG_KEY");
    };
    // This first reply stores "ok", which the next four must leave untouched; run on an empty
    // store, they could not tell keeping from clearing.
    EXPECT_EQ(reply(true, 200, {'o', 'k'}), "ok");
    EXPECT_EQ(reply(false, 500, {'b', 'u', 's', 'y'}), "ok") << "a server error";
    // The success flag is true here, so the handler has to look at the status code as well.
    EXPECT_EQ(reply(true, 404, {'g', 'o', 'n', 'e'}), "ok") << "an error page";
    EXPECT_EQ(reply(false, 0, {}), "ok") << "no answer at all";
    // One byte over the limit, with flag and status both good, so size alone is the reason for
    // refusal.
    EXPECT_EQ(reply(true, 200, std::vector<char>(KAVOManager::kMaxServerReplyBytes + 1, 'x')), "ok") << "too large";
    // Status 204 shows that 200 is not the only code accepted. The empty body overwrites "ok", so
    // emptiness by itself is no ground for keeping the old value.
    EXPECT_EQ(reply(true, 204, {}), "") << "a successful empty reply is a reply";
}

}  // namespace
