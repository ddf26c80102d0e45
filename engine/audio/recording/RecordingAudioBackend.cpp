/*
 * Turns each sound call except the volume setters into an AudioCall and hands it to record(),
 * which either keeps it in memory or writes it to the log as JSON. Beside the record it tracks the
 * current track's name and whether it counts as playing, so the game gets plausible answers
 * without a device. The op string is the key throughout: callsNamed() filters on it and toJson()
 * picks the fields to write by it.
 */
#include "engine/audio/recording/RecordingAudioBackend.h"

#include "engine/core/JsonText.h"

namespace bb {
namespace {

AudioCall callWithFile(const char* op, const AudioFile& file) {
    AudioCall call;
    call.op = op;
    call.file = file.name;
    // An empty path means the search paths held no such file; the call is recorded all the same.
    call.found = !file.path.empty();
    return call;
}

AudioCall bareCall(const char* op) {
    AudioCall call;
    call.op = op;
    return call;
}

const char* jsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace

// Searches memory only, so with a log path the result is empty.
std::vector<AudioCall> RecordingAudioBackend::callsNamed(const std::string& op) const {
    std::vector<AudioCall> matching;
    for (const AudioCall& call : calls_)
        if (call.op == op) matching.push_back(call);
    return matching;
}

// Writes just the fields that mean something for the op, so an op with arguments of its own needs
// a branch here. "found" appears only when false: a missing a.mp3 preloaded as an effect gives
// {"op": "preloadEffect", "file": "a.mp3", "found": false}.
std::string RecordingAudioBackend::toJson(const AudioCall& call) {
    std::string line = "{\"op\": " + jsonQuote(call.op);
    if (!call.file.empty()) {
        line += ", \"file\": " + jsonQuote(call.file);
        if (!call.found) line += ", \"found\": false";
    }
    if (call.op == "playMusic" || call.op == "playEffect") line += std::string(", \"loop\": ") + jsonBool(call.loop);
    if (call.op == "playEffect") {
        line += ", \"pitch\": " + jsonNumber(call.pitch) + ", \"pan\": " + jsonNumber(call.pan) +
                ", \"gain\": " + jsonNumber(call.gain) + ", \"id\": " + std::to_string(call.id);
    }
    if (call.op == "stopEffect") line += ", \"id\": " + std::to_string(call.id);
    if (call.op == "stopMusic") line += std::string(", \"releaseData\": ") + jsonBool(call.releaseData);
    return line + "}";
}

void RecordingAudioBackend::record(AudioCall call) {
    if (!logPath_.empty()) appendLine(logPath_, toJson(call));
    else calls_.push_back(std::move(call));
}

void RecordingAudioBackend::preloadMusic(const AudioFile& file) { record(callWithFile("preloadMusic", file)); }

void RecordingAudioBackend::playMusic(const AudioFile& file, bool loop) {
    AudioCall call = callWithFile("playMusic", file);
    call.loop = loop;
    // Kept through a pause, since resumeMusic() uses it to tell a paused track from none.
    currentMusic_ = file.name;
    musicPlaying_ = true;
    record(std::move(call));
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    AudioCall call;
    call.op = "stopMusic";
    call.releaseData = releaseData;
    currentMusic_.clear();
    musicPlaying_ = false;
    record(std::move(call));
}

void RecordingAudioBackend::pauseMusic() {
    musicPlaying_ = false;
    record(bareCall("pauseMusic"));
}

void RecordingAudioBackend::resumeMusic() {
    // After stopMusic() the name is empty, so a stray resume does not make music count as playing.
    musicPlaying_ = !currentMusic_.empty();
    record(bareCall("resumeMusic"));
}

void RecordingAudioBackend::preloadEffect(const AudioFile& file) { record(callWithFile("preloadEffect", file)); }

unsigned RecordingAudioBackend::playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) {
    AudioCall call = callWithFile("playEffect", file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Ids count up from 1 and are not reused by clear(), so a stopEffect record can be matched to
    // the playEffect before it.
    call.id = nextEffectId_++;
    // Copied out first, because the call is moved into record().
    const unsigned id = call.id;
    record(std::move(call));
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    AudioCall call;
    call.op = "stopEffect";
    call.id = id;
    record(std::move(call));
}

void RecordingAudioBackend::stopAllEffects() { record(bareCall("stopAllEffects")); }

void RecordingAudioBackend::unloadEffect(const AudioFile& file) { record(callWithFile("unloadEffect", file)); }

}  // namespace bb
