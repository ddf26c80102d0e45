#include "engine/layout/Timeline.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutTrackSampler.h"
#include "engine/scene/Node.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bb {
namespace {

constexpr float kEndSlack = 1e-3f;   // frames

// Follows a name path ("menu/menu_start") from the root through direct children.
Node* nodeAtPath(Node* root, const std::string& path) {
    Node* at = root;
    size_t start = 0;
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        at = at->getChildByName(path.substr(start, slash - start));
        start = slash + 1;
    }
    return at;
}

void applySample(Node* node, LayoutProperty property, const LayoutSample& s) {
    switch (property) {
        case LayoutProperty::Position: node->setPosition(Vec2(s.a, s.b)); break;
        case LayoutProperty::Scale: node->setScale(s.a, s.b); break;
        case LayoutProperty::Rotation: node->setRotation(s.a); break;
        case LayoutProperty::Opacity: node->setOpacity(uint8_t(std::lround(std::fmin(255.f, std::fmax(0.f, s.a))))); break;
        case LayoutProperty::Color: {
            LayoutRgb c = unpackLayoutRgb(s.a);
            node->setColor(Color3B(c.r, c.g, c.b));
            break;
        }
        case LayoutProperty::Visible: node->setVisible(s.a > 0.5f); break;
        case LayoutProperty::Frame:
            if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && s.name) {
                if (SpriteFrameCache::getInstance()->hasSpriteFrame(*s.name)) sprite->setSpriteFrame(*s.name);
                else sprite->setTexture(*s.name);
            }
            break;
        default: break;
    }
}

}  // namespace

Timeline* Timeline::create(std::shared_ptr<const LayoutDocument> document) {
    return initAndAutorelease(new Timeline(), &Timeline::initWithDocument, std::move(document));
}

bool Timeline::initWithDocument(std::shared_ptr<const LayoutDocument> document) {
    if (!document) return false;
    document_ = std::move(document);
    return true;
}

Timeline::~Timeline() { unbind(); }

Timeline* Timeline::clone() const {
    Timeline* copy = Timeline::create(document_);
    if (copy) copy->lastFrameCallback_ = lastFrameCallback_;
    return copy;
}

void Timeline::bind(Node* root) {
    unbind();
    bound_.reserve(document_->tracks.size());
    for (const auto& track : document_->tracks) {
        Node* node = nodeAtPath(root, track.target);
        if (!node) {
            log("Timeline: no node \"%s\" for a track", track.target.c_str());
            continue;
        }
        node->retain();
        bound_.push_back(BoundTrack{&track, node, nullptr});
    }
}

void Timeline::unbind() {
    for (auto& b : bound_) b.node->release();
    bound_.clear();
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    if (playing_) applyFrame(float(startFrame_) + elapsed_ * document_->fps);
}

void Timeline::stop() {
    playing_ = false;
    unbind();
    Action::stop();
}

bool Timeline::hasAnimation(const std::string& name) const { return document_->findAnimation(name) != nullptr; }

float Timeline::getDuration(const std::string& name) const {
    const LayoutAnimation* a = document_->findAnimation(name);
    return a ? float(a->to - a->from) / document_->fps : 0.f;
}

int Timeline::getCurrentFrame() const {
    // A hair of slack so that time adding up to a whole frame reads as that frame. Worked out
    // in double and kept within the int range: a float cannot hold frames near the int limit,
    // and converting one past it to int is undefined.
    const double frame = std::floor(double(startFrame_) + double(elapsed_) * document_->fps + 1e-3);
    return int(std::clamp(frame, 0.0, double(std::numeric_limits<int>::max())));
}

void Timeline::play(const std::string& name, bool loop) {
    const LayoutAnimation* a = document_->findAnimation(name);
    if (!a) {
        log("Timeline: no animation \"%s\"", name.c_str());
        return;
    }
    start(a->from, a->to, loop);
}

void Timeline::gotoFrameAndPlay(int startFrame) { gotoFrameAndPlay(startFrame, false); }

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) {
    int last = document_->lastFrame();
    if (startFrame < 0) startFrame = 0;
    if (startFrame > last) startFrame = last;
    start(startFrame, last, loop);
}

void Timeline::gotoFrameAndPause(int frame) {
    start(frame < 0 ? 0 : frame, document_->lastFrame(), false);
    playing_ = false;
}

void Timeline::start(int from, int to, bool loop) {
    startFrame_ = from;
    endFrame_ = to;
    elapsed_ = 0;
    loop_ = loop;
    playing_ = true;
    ++playCount_;
    applyFrame(float(from));
}

void Timeline::applyFrame(float frame) {
    for (auto& b : bound_) {
        LayoutSample s = LayoutTrackSampler::sample(*b.track, frame);
        if (b.track->property == LayoutProperty::Frame) {
            if (s.name == b.shownName) continue;   // the picture is already up: no texture work
            b.shownName = s.name;
        }
        applySample(b.node, b.track->property, s);
    }
}

void Timeline::step(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    // Frame times add up with rounding errors; a thousandth of a frame short is the end.
    const float duration = float(endFrame_ - startFrame_) / document_->fps;
    if (elapsed_ < duration - kEndSlack / document_->fps) {
        applyFrame(float(startFrame_) + elapsed_ * document_->fps);
        return;
    }
    reachEnd();
}

void Timeline::reachEnd() {
    const float duration = float(endFrame_ - startFrame_) / document_->fps;
    applyFrame(float(endFrame_));
    const unsigned playBefore = playCount_;
    if (!loop_) playing_ = false;
    if (lastFrameCallback_) {
        // The callback may free the scene that holds us (it may replace the scene); keep the
        // timeline and a copy of the callback alive until it returns.
        retain();
        std::function<void()> callback = lastFrameCallback_;
        callback();
        const bool restarted = playCount_ != playBefore;
        const bool orphaned = getReferenceCount() == 1;   // nobody else holds us any more
        release();
        if (restarted || orphaned) return;
    }
    if (!loop_) {
        elapsed_ = duration;
        return;
    }
    // Time past the end carries into the next loop; a zero-length loop just waits a frame.
    elapsed_ = duration > 0 ? std::fmod(std::fmax(0.f, elapsed_ - duration), duration) : 0.f;
    applyFrame(float(startFrame_) + elapsed_ * document_->fps);
}

}  // namespace bb
