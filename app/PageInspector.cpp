/*
 * Lets a browser page read the running scene: publish() adds a function to Module that calls the
 * exported C function each time, so the page gets the scene as it is at that moment.
 */
#include "app/PageInspector.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "app/SceneInspector.h"
#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "engine/scene/Scene.h"

// Valid until the next call; the page copies it into a script string at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* boltbrawl_scene_json() {
    // Static, so the characters behind the returned pointer outlive the call.
    static std::string json;
    bb::Director* director = bb::Director::getInstance();
    const bb::View* view = director->getView();
    bb::Scene* scene = director->getRunningScene();
    // Too early for a scene, the page still gets valid JSON.
    if (!view || !scene) return "null";
    json = "{\"frame\": [" + std::to_string(view->getFrameSize().width) + ", " +
           std::to_string(view->getFrameSize().height) + "], \"scale\": " + std::to_string(view->getScaleY()) +
           ", \"scene\": " + SceneInspector::dumpJson(scene) + "}";
    return json.c_str();
}

void PageInspector::publish() {
    EM_ASM({ Module.boltbrawlScene = () => UTF8ToString(_boltbrawl_scene_json()); });
}
#else
void PageInspector::publish() {}
#endif
