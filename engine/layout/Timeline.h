#pragma once
// The animations of a layout file, as an action that runs on the layout's root node:
//
//   Timeline* t = LayoutLoader::createTimeline("scene_home.csb");   // autoreleased
//   root->runAction(t);                 // binds each track to its node by name path
//   t->play("entering", false);
//   t->setLastFrameCallback([=] { t->play("looping", true); });
//
// The timeline never finishes on its own: it stays on the node, idle between plays, until the
// node stops its actions. Frames advance at the file's rate (60 a second by default) from the
// frame loop's dt; between frames values are interpolated, so movement is smooth at any rate.
// The last-frame callback fires each time a play reaches its last frame (for a looping play,
// once per loop) and may start another play. Create it and run it in the same frame, or
// retain it: like every autoreleased object it is freed at the end of the frame otherwise.
#include "engine/scene/Action.h"
#include "engine/layout/LayoutDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bb {

class Node;

class Timeline : public Action {
public:
    static Timeline* create(std::shared_ptr<const LayoutDocument> document);
    ~Timeline() override;

    void play(const std::string& animationName, bool loop);       // unknown name: log line, nothing changes
    void gotoFrameAndPlay(int startFrame);                          // to the timeline's last frame, once
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPause(int frame);                              // shows that frame, stops playing
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    void setLastFrameCallback(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallback() { lastFrameCallback_ = nullptr; }

    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const;
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    bool hasAnimation(const std::string& animationName) const;
    float getDuration(const std::string& animationName) const;     // seconds; 0 when unknown
    float getFps() const { return document_->fps; }
    const LayoutDocument& getDocument() const { return *document_; }

    // Puts every bound node in the state of `frame` (a real number), without playing.
    void applyFrame(float frame);

    // Action
    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    struct BoundTrack {
        const LayoutTrack* track;
        Node* node;                       // retained while bound
        const std::string* shownName;     // frame tracks: the picture last put up
    };

    Timeline() = default;
    bool initWithDocument(std::shared_ptr<const LayoutDocument> document);
    void start(int from, int to, bool loop);
    void bind(Node* root);
    void unbind();
    void reachEnd();

    std::shared_ptr<const LayoutDocument> document_;
    std::vector<BoundTrack> bound_;
    std::function<void()> lastFrameCallback_;
    int startFrame_ = 0, endFrame_ = 0;
    float elapsed_ = 0;       // seconds since startFrame_
    bool playing_ = false;
    bool loop_ = false;
    unsigned playCount_ = 0;  // tells whether a callback started another play
};

}  // namespace bb
