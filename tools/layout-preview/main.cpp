// layout-preview: draws a layout file at a moment of one of its animations into a PNG, with
// the same drawing as the game (headless GL view; set SDL_VIDEODRIVER=offscreen without a
// display). The layout root is centred on the screen, as the game's scenes place it.
//
//   layout-preview scene_home.csb --animation entering --time 0.5 -o x.png [--size WxH]
#include "PreviewOptions.h"

#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/StopRequest.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "app/VideoBackends.h"
#include "engine/video/sdl/SdlView.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The game's search paths, in its order after the root.
const char* const kSearchPaths[] = {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"};

std::string defaultResources() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "Resources";
    exe[n] = '\0';
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));   // build/tools
    return dir.substr(0, dir.rfind('/')) + "/Resources";
}

void setUpFiles(const PreviewOptions& o) {
    auto* files = bb::FileUtils::getInstance();
    files->setResourceRoot(o.resources.empty() ? defaultResources() : o.resources);
    for (const char* p : kSearchPaths) files->addSearchPath(p);
}

int listAnimations(const PreviewOptions& o) {
    auto doc = bb::LayoutLoader::loadDocument(o.layout);
    if (!doc) return 1;
    for (const auto& a : doc->animations)
        std::printf("%s frames %d-%d (%.3f s)\n", a.name.c_str(), a.from, a.to, float(a.to - a.from) / doc->fps);
    return 0;
}

// Draws the layout at the asked moment into o.output; the exit code.
int render(const PreviewOptions& o, bb::SdlView& view) {
    // The game's fitting: fixed width for portrait or square frames, fixed height otherwise.
    view.setDesignResolutionSize(1024, 768, float(o.width) / float(o.height) <= 1.0f ? bb::ResolutionPolicy::FixedWidth
                                                                                 : bb::ResolutionPolicy::FixedHeight);
    bb::Director* director = bb::Director::getInstance();
    const bb::Size visible = director->getVisibleSize();

    bb::Scene* scene = bb::Scene::create();
    if (!o.background.empty()) {
        if (bb::Sprite* bg = bb::Sprite::create(o.background)) {
            bg->setPosition(bb::Vec2(visible.width / 2, visible.height / 2));
            scene->addChild(bg);
        }
    }
    bb::Node* root = bb::LayoutLoader::createNode(o.layout);
    if (!root) {
        std::fprintf(stderr, "layout-preview: %s cannot be loaded\n", o.layout.c_str());
        return 1;
    }
    root->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    root->setPosition(bb::Vec2(visible.width / 2, visible.height / 2));
    scene->addChild(root);
    director->runWithScene(scene);

    const float frame = 1.0f / 60;
    if (!o.animation.empty()) {
        bb::Timeline* timeline = bb::LayoutLoader::createTimeline(o.layout);
        if (!timeline || !timeline->hasAnimation(o.animation)) {
            std::fprintf(stderr, "layout-preview: %s has no animation \"%s\"\n", o.layout.c_str(), o.animation.c_str());
            return 1;
        }
        root->runAction(timeline);
        timeline->play(o.animation, o.loop);
        // Whole frames as the game steps them, then the rest of the time in one short frame.
        const int whole = int(std::floor(o.time / frame + 1e-4f));
        for (int i = 0; i < whole && !bb::StopRequest::requested(); ++i) director->stepFrame(frame);
        const float rest = o.time - float(whole) * frame;
        director->stepFrame(rest > 1e-6f ? rest : 0.0f);
    } else {
        director->stepFrame(frame);
    }
    if (bb::StopRequest::requested()) {
        std::fprintf(stderr, "layout-preview: stopped by signal %d\n", bb::StopRequest::signalNumber());
        return bb::StopRequest::exitCode();
    }
    if (!view.saveScreenshot(o.output)) return 1;
    std::printf("%s\n", o.output.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PreviewOptions o;
    std::string error;
    if (!o.parse(argc, argv, error)) {
        std::fprintf(stderr, "layout-preview: %s\n%s", error.c_str(), PreviewOptions::usage());
        return 2;
    }
    if (o.help) {
        std::fputs(PreviewOptions::usage(), stdout);
        return 0;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);   // no display needed unless one is chosen
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setUpFiles(o);
    if (o.list) return listAnimations(o);

    // Ctrl-C and SIGTERM end a long preview at the next frame; SDL's handlers would only queue
    // an event nobody reads here.
    bb::StopRequest::installSignalHandlers();
    auto view = bb::SdlView::createOffscreen(o.width, o.height);
    if (!view) {
        std::fprintf(stderr, "layout-preview: no offscreen view\n");
        return 1;
    }
    bb::VideoBackends::drawThrough(*view);
    const int code = render(o, *view);
    bb::Director::getInstance()->reset();   // every exit lets the scene and its textures go
    return code;
}
