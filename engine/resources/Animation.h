#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Value.h"
#include "engine/resources/SpriteFrame.h"

#include <string>
#include <vector>

namespace bb {

// A flip-book: sprite frames shown one after another, each for `delayPerUnit` seconds, the
// whole sequence `loops` times. With restoreOriginalFrame the sprite shows what it showed
// before once the animation has run to its end.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    // The frames named in `frameNames` (as a dictionary file lists them), looked up in the
    // SpriteFrameCache in order. A name the cache lacks, or an element that is not a string, is
    // left out with one log line. Never null; with no frame found Animate refuses it.
    static Animation* createWithSpriteFrameNames(const ValueVector& frameNames, float delayPerUnit,
                                                 bool restoreOriginalFrame, unsigned loops = 1);
    static Animation* createWithSpriteFrameNames(const std::vector<std::string>& frameNames, float delayPerUnit,
                                                 bool restoreOriginalFrame, unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);                    // null is ignored
    void addSpriteFrameWithFile(const std::string& imageFile);  // a whole picture; missing: log line
    bool addSpriteFrameWithName(const std::string& frameName);  // from the SpriteFrameCache
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }  // one loop, seconds

    Animation* clone() const;

protected:
    Animation() = default;

private:
    RefVector<SpriteFrame> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace bb
