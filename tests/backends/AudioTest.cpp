/*
 * Checks the way from the AudioEngine singleton to a replaceable backend: with none installed,
 * with one that records its calls, with one that holds requests back until a device opens, and
 * with the SDL mixer. The tests put sounds into a temporary resource root, and names are looked up
 * there through FileUtils. Engine and FileUtils are both singletons, so the fixture destroys them
 * around each test. The backends are objects owned by the tests and are installed only for a scope
 * or for the life of a fixture.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/audio/sdlmixer/SdlMixerAudioBackend.h"
#include "engine/core/Backend.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "tests/support/TempDir.h"

using bb::AudioEngine;

namespace {

// A mono 16-bit PCM WAVE file holding `samples` samples of a 440 Hz tone.
std::string tinyWave(int samples, int rate = 22050) {
    // WAVE fields are little-endian, so the low byte goes first: 22050 is 0x5622 and becomes 22 56
    // 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string pcm;
    for (int i = 0; i < samples; ++i) {
        // Through int16_t: a negative double converted straight to an unsigned type is undefined.
        const auto sample = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        pcm += u16(static_cast<uint16_t>(sample));
    }
    // Each sample takes two bytes, so 2205 samples give 4410 data bytes and a RIFF size of 4446.
    const auto dataBytes = static_cast<uint32_t>(pcm.size());
    // The RIFF size counts what follows its own field: 4 bytes for WAVE, 24 for the fmt chunk and
    // 8 for the data header make up the 36. The fmt values are PCM, one channel, the rate, bytes
    // per second, 2 bytes per frame and 16 bits per sample.
    return "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(dataBytes) + pcm;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        bb::FileUtils::destroyInstance();
        AudioEngine::destroyInstance();
        bb::FileUtils::getInstance()->setResourceRoot(root.path());
        // Lets a bare name such as pressed.mp3 be found as sound/pressed.mp3.
        bb::FileUtils::getInstance()->addSearchPath("sound");
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        bb::FileUtils::destroyInstance();
    }
    TempDir root;
};

TEST_F(AudioTest, WithoutBackendEverythingIsSilent) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("sound/game_music.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // An id of 0 means that no effect was started; the tests below expect ids above 0 for the ones
    // that play.
    EXPECT_EQ(audio->playEffect("sound/pressed.mp3"), 0u);
    audio->stopAllEffects();
}

// The recording backend with the volumes it was handed (the recorder itself ignores them).
class VolumeRecordingBackend : public bb::RecordingAudioBackend {
public:
    void setMusicVolume(float volume) override { music = volume; }
    void setEffectsVolume(float volume) override { effects = volume; }
    // Starts at -1, a value no test sets, so a volume that was never handed over fails the
    // comparison.
    float music = -1, effects = -1;
};

// A window's sound device opens after the first frame: the music asked for before starts then,
// in the state it was left in, with the volumes set; effects before it are not played.
TEST_F(AudioTest, ADeferredDeviceStartsTheMusicAskedForBeforeItOpened) {
    const bb::AudioFile track{"sound/game_music.mp3", "/res/sound/game_music.mp3"};
    // The empty path stands for a file that was not found.
    const bb::AudioFile missing{"sound/none.mp3", ""};
    struct Case {
        const char* what;
        std::function<void(bb::DeferredAudioBackend&)> before;
        // Expected both before and after open, since opening the device must not change what the
        // game is told.
        bool playingBefore;
        std::vector<std::string> handedOver;   // the opened backend's calls, in order
    };
    // What is handed over is the final state, not the history: play, pause and resume end as a
    // single playMusic, and play followed by stop hands over nothing. A paused track is still
    // started and then paused, so that the device has something to resume later.
    const std::vector<Case> cases = {
        {"nothing asked", [](bb::DeferredAudioBackend&) {}, false, {}},
        {"played in a loop", [&](bb::DeferredAudioBackend& d) { d.playMusic(track, true); }, true, {"playMusic"}},
        {"played, then paused", [&](bb::DeferredAudioBackend& d) { d.playMusic(track, true); d.pauseMusic(); }, false,
         {"playMusic", "pauseMusic"}},
        {"paused, then resumed",
         [&](bb::DeferredAudioBackend& d) { d.playMusic(track, true); d.pauseMusic(); d.resumeMusic(); }, true,
         {"playMusic"}},
        {"played, then stopped", [&](bb::DeferredAudioBackend& d) { d.playMusic(track, true); d.stopMusic(false); },
         false, {}},
        {"a missing track", [&](bb::DeferredAudioBackend& d) { d.playMusic(missing, true); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeRecordingBackend device;
        // The callable returns a pointer to a local, so device has to be declared before deferred
        // in order to outlive it.
        bb::DeferredAudioBackend deferred([&device] { return &device; });
        deferred.setMusicVolume(0.25f);
        deferred.setEffectsVolume(0.5f);
        c.before(deferred);
        EXPECT_EQ(deferred.isMusicPlaying(), c.playingBefore);
        EXPECT_EQ(deferred.playEffect(track, false, 1, 0, 1), 0u) << "no effect before the device";
        EXPECT_TRUE(device.calls().empty());
        deferred.open();
        std::vector<std::string> ops;
        for (const bb::AudioCall& call : device.calls()) ops.push_back(call.op);
        EXPECT_EQ(ops, c.handedOver);
        // Two of the cases without a handover have no calls at all to look at, so the first call
        // is read only when there is one.
        if (!ops.empty()) {
            EXPECT_EQ(device.calls()[0].file, track.name);
            EXPECT_TRUE(device.calls()[0].loop);
        }
        EXPECT_EQ(deferred.isMusicPlaying(), c.playingBefore);
        // The volumes arrive in each case, also where no music is handed over.
        EXPECT_EQ(device.music, 0.25f);
        EXPECT_EQ(device.effects, 0.5f);
        EXPECT_GT(deferred.playEffect(track, false, 1, 0, 1), 0u) << "straight through once open";
        deferred.open();   // once only
        // An open that replayed the request a second time would make this count 2.
        EXPECT_EQ(device.callsNamed("playMusic").size(), c.handedOver.empty() ? 0u : 1u);
    }
    // No device at all: silent, as with no backend.
    bb::DeferredAudioBackend none([]() -> bb::AudioBackend* { return nullptr; });
    none.playMusic(track, true);
    // Until open runs, a looped track that was found counts as playing; with a null device that
    // ends here.
    none.open();
    EXPECT_FALSE(none.isMusicPlaying());
    EXPECT_EQ(none.playEffect(track, false, 1, 0, 1), 0u);
}

TEST_F(AudioTest, RecordingBackendListsEveryCallWithItsArguments) {
    root.write("sound/pressed.mp3", "not decoded here");
    bb::RecordingAudioBackend recorder;
    bb::ScopedBackend<bb::AudioBackend> useRecorder(&recorder);
    AudioEngine* audio = AudioEngine::getInstance();

    audio->preloadBackgroundMusic("sound/game_music.mp3");
    // Preloading alone must not count as playing.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/game_music.mp3", true);
    // The recorder goes by the calls and not by the file: this track does not exist under the root
    // and still counts as playing.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    const unsigned first = audio->playEffect("sound/pressed.mp3");
    // The arguments after the name are loop, pitch, pan and gain, read back from calls[3] below.
    const unsigned second = audio->playEffect("pressed.mp3", true, 1.5f, -0.25f, 0.5f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->stopAllEffects();

    EXPECT_GT(first, 0u);
    EXPECT_NE(first, second);
    const auto& calls = recorder.calls();
    // One preload, one play, two effects, one stop and one stop of all effects; the
    // isBackgroundMusicPlaying queries are not recorded.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, "preloadMusic");
    EXPECT_FALSE(calls[0].found);  // no such file under the root
    EXPECT_EQ(calls[1].op, "playMusic");
    EXPECT_TRUE(calls[1].loop);
    const bb::AudioCall& plain = calls[2];
    EXPECT_EQ(plain.file, "sound/pressed.mp3");
    EXPECT_TRUE(plain.found);
    EXPECT_FALSE(plain.loop);
    // The first effect was asked for by name alone, so these three are the default values.
    EXPECT_EQ(plain.pitch, 1.0f);
    EXPECT_EQ(plain.pan, 0.0f);
    EXPECT_EQ(plain.gain, 1.0f);
    const bb::AudioCall& shaped = calls[3];
    EXPECT_EQ(shaped.file, "pressed.mp3");  // found through the "sound" search path
    EXPECT_TRUE(shaped.found);
    EXPECT_TRUE(shaped.loop);
    EXPECT_EQ(shaped.pitch, 1.5f);
    EXPECT_EQ(shaped.pan, -0.25f);
    EXPECT_EQ(shaped.gain, 0.5f);
    EXPECT_EQ(calls[4].op, "stopMusic");
    EXPECT_FALSE(calls[4].releaseData);  // the track stays loaded
    EXPECT_EQ(calls[5].op, "stopAllEffects");
    EXPECT_EQ(recorder.callsNamed("playEffect").size(), 2u);
}

TEST_F(AudioTest, RecordingBackendAppendsOneJsonLinePerCall) {
    TempDir data;
    bb::RecordingAudioBackend recorder(data / "sound.log");
    bb::ScopedBackend<bb::AudioBackend> useRecorder(&recorder);
    AudioEngine* audio = AudioEngine::getInstance();
    root.write("sound/pressed.mp3", "x");
    audio->playEffect("sound/pressed.mp3");
    audio->playBackgroundMusic("sound/a \"quoted\"\\name.mp3", true);
    audio->stopBackgroundMusic(true);
    // The found field is written for the missing track but left out for the effect that exists, so
    // a reader of the log must take its absence as found. The quotes and the backslash in the
    // track's name come out escaped, which keeps each line valid JSON.
    EXPECT_EQ(data.read("sound.log"),
              "{\"op\": \"playEffect\", \"file\": \"sound/pressed.mp3\", \"loop\": false, \"pitch\": 1.0, "
              "\"pan\": 0.0, \"gain\": 1.0, \"id\": 1}\n"
              "{\"op\": \"playMusic\", \"file\": \"sound/a \\\"quoted\\\"\\\\name.mp3\", \"found\": false, "
              "\"loop\": true}\n"
              "{\"op\": \"stopMusic\", \"releaseData\": true}\n");
}

// The headless runner logs to a file for hours: the file is the record, and memory stays as it was.
TEST_F(AudioTest, RecordingBackendWithALogKeepsNoCallsInMemory) {
    TempDir data;
    bb::RecordingAudioBackend recorder(data / "sound.log");
    bb::ScopedBackend<bb::AudioBackend> useRecorder(&recorder);
    root.write("sound/pressed.mp3", "x");
    constexpr int kShots = 500;
    for (int shot = 0; shot < kShots; ++shot) AudioEngine::getInstance()->playEffect("sound/pressed.mp3");
    // With a log path given, calls() stays empty, so a test that needs the calls has to read the
    // file or build the recorder without a path.
    EXPECT_TRUE(recorder.calls().empty());
    const std::string log = data.read("sound.log");
    // Each record ends in a newline, so the number of newlines is the number of sounds.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), kShots);
}

// A sound log on a full disk (/dev/full takes no byte) is one line in the game's log, not one
// per sound.
TEST_F(AudioTest, ASoundLogThatCannotBeWrittenIsReportedOnce) {
    std::vector<std::string> lines;
    bb::setLogSink([&](const std::string& line) { lines.push_back(line); });
    root.write("sound/pressed.mp3", "x");
    {
        // The recorder ends with this scope, so a line logged while it is torn down would be
        // counted as well.
        bb::RecordingAudioBackend recorder("/dev/full");
        bb::ScopedBackend<bb::AudioBackend> useRecorder(&recorder);
        for (int shot = 0; shot < 50; ++shot) AudioEngine::getInstance()->playEffect("sound/pressed.mp3");
    }
    EXPECT_EQ(lines.size(), 1u);
    TempDir data;
    EXPECT_TRUE(bb::appendLine(data / "sound.log", "{}"));
    EXPECT_FALSE(bb::appendLine("/dev/full", "{}"));
    // The sink refers to the local lines vector, so it has to be removed before the test returns.
    bb::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u) << "the same spell: another file's success does not end it";
}

// The real mixer on SDL's dummy audio driver: decoding happens, only the output is discarded.
class SdlMixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The driver has to be in the environment before the mixer opens, and the 0 given to
        // setenv keeps one that is already set. If opening fails, gtest skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(mixer.open());
        bb::Backend<bb::AudioBackend>::install(&mixer);
    }
    void TearDown() override {
        // Taken out before it is closed, so that no call can reach a closed mixer through Backend.
        bb::Backend<bb::AudioBackend>::install(nullptr);
        mixer.close();
        AudioTest::TearDown();
    }
    bb::SdlMixerAudioBackend mixer;
};

TEST_F(SdlMixerTest, FormatComesFromTheContentNotTheName) {
    root.write("sound/sound03.wav", tinyWave(2205));
    root.write("sound/tone.msp3", tinyWave(2205));  // WAVE data behind an odd extension
    // A file that cannot be read gives an empty string, which the assertion below turns into a
    // clear failure.
    const std::string mp3 = [] {
        std::ifstream in(std::string(BOLTBRAWL_SOURCE_DIR) + "/tests/backends/data/beep.msp3", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    ASSERT_FALSE(mp3.empty());
    root.write("sound/enemy_hit.msp3", mp3);

    AudioEngine* audio = AudioEngine::getInstance();
    for (const char* name : {"sound/sound03.wav", "sound/tone.msp3", "sound/enemy_hit.msp3"}) {
        SCOPED_TRACE(name);
        audio->preloadEffect(name);
        // The mixer is asked by the name the game uses, not by the resolved path.
        EXPECT_TRUE(mixer.isEffectLoaded(name));
        EXPECT_GT(audio->playEffect(name), 0u);
    }
    audio->stopAllEffects();
}

TEST_F(SdlMixerTest, UnloadableFilesAreSkippedAndTheGameGoesOn) {
    root.write("sound/garbage.mp3", std::string(300, '\x01'));
    root.write("sound/empty.wav", "");
    AudioEngine* audio = AudioEngine::getInstance();
    std::vector<std::string> logLines;
    bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    // Three ways to fail: no file, bytes that are not sound, and a file without bytes.
    for (const char* name : {"sound/missing.mp3", "sound/garbage.mp3", "sound/empty.wav"}) {
        SCOPED_TRACE(name);
        // Cleared for each file, so the count below covers one preload, two plays and one music
        // request for that file: four attempts, one line.
        logLines.clear();
        audio->preloadEffect(name);
        EXPECT_FALSE(mixer.isEffectLoaded(name));
        EXPECT_EQ(audio->playEffect(name), 0u);
        EXPECT_EQ(audio->playEffect(name), 0u);
        audio->playBackgroundMusic(name, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        ASSERT_EQ(logLines.size(), 1u);  // one line per bad file, however often it is asked for
        EXPECT_NE(logLines[0].find(name), std::string::npos);
    }
    bb::setLogSink(nullptr);
    root.write("sound/fire.wav", tinyWave(100));
    EXPECT_GT(audio->playEffect("sound/fire.wav"), 0u);  // a good file after bad ones still plays
}

TEST_F(SdlMixerTest, MusicPlaysUntilStoppedAndStaysLoaded) {
    // One second of tone (22050 samples at 22050 per second), looped below so that it cannot run
    // out before the checks.
    root.write("sound/game_music.wav", tinyWave(22050));
    AudioEngine* audio = AudioEngine::getInstance();
    audio->preloadBackgroundMusic("sound/game_music.wav");
    EXPECT_TRUE(mixer.isMusicLoaded("sound/game_music.wav"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/game_music.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Without an argument the track's data stays loaded; passing true, as further down, releases
    // it too.
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(mixer.isMusicLoaded("sound/game_music.wav"));
    audio->playBackgroundMusic("sound/game_music.wav", true);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(mixer.isMusicLoaded("sound/game_music.wav"));
}

}  // namespace
