#pragma once

#include "engine/scene/Layer.h"
#include "engine/core/Size.h"

namespace bb {
class Scene;
class Timeline;
}  // namespace bb

// The title screen and the hub of the game: start building, go to the mini-games once a model
// has been built, open the rating or more-games dialog, or open the five-into-one model.
class HomeScene : public bb::Layer {
public:
    static bb::Scene* createScene();
    static HomeScene* create();
    // Every picture the home screen shows on a visible area of `visible`, asked of the picture
    // worker: at start-up they are decoded while the window and its context are still being made.
    static void prefetchPictures(const bb::Size& visible);

    ~HomeScene() override;
    void onEnterTransitionDidFinish() override;
    bool init() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;   // the menu keeps its place

    // "entering" reached its last frame.
    void onEntered();

    static const char* const kLayoutFile;

private:
    HomeScene() = default;
    void placeMenu();
    void attachButtonHandlers();
    void addFive2OneButton(bb::Node* menu);
    static void openBuildChoosing();
    void onStartPressed();
    void onBattlePressed();
    void onMoreGamePressed();
    void onRatePressed();

    bb::Size m_visibleSize;
    bb::Node* m_layout = nullptr;        // root of the home layout (owned by this layer)
    bb::Timeline* m_timeline = nullptr;  // retained; null when the file has none
};
