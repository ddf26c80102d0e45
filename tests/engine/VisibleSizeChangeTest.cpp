// A new view size reaches the running scene once, and every node re-fits by what it says of
// itself: screens cover the new visible area, pinned nodes keep their place in it, a layer of
// a size of its own keeps that size; a hook may change the tree while it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {

std::vector<std::string> heard;

// Notes each size it hears; with `dropSibling` it removes its next sibling as it hears it.
class Listening : public Layer {
public:
    static Listening* create(const std::string& name) {
        auto* layer = new Listening();
        layer->name_ = name;
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onVisibleSizeChanged(const Size& visible) override {
        Layer::onVisibleSizeChanged(visible);
        heard.push_back(name_ + " " + std::to_string(static_cast<int>(visible.width)) + "x" +
                        std::to_string(static_cast<int>(visible.height)));
        if (!dropSibling || !getParent()) return;
        const RefVector<Node>& siblings = getParent()->getChildren();
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings.at(i) == this) {
                getParent()->removeChild(siblings.at(i + 1));
                break;
            }
    }
    bool dropSibling = false;

private:
    std::string name_;
};

void resizeView(TestDriver& driver, float width, float height) {
    View* view = driver.getView();
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(1024, 768, View::policyForFrame(view->getFrameSize()));
    Director::getInstance()->visibleSizeChanged();
}

}  // namespace

TEST(VisibleSizeChange, PinnedNodesKeepTheirPlaceAndScreensCoverTheNewArea) {
    TestDriver driver(1024, 768);
    Scene* scene = Scene::create();
    Layer* screen = Layer::create();
    scene->addChild(screen);
    Node* corner = Node::create();
    screen->addChild(corner);
    corner->pinToVisibleArea(Vec2(1, 1), Vec2(-80, -80));
    Node* centre = Node::create();
    screen->addChild(centre);
    centre->pinToVisibleArea(Vec2(0.5f, 0.5f));
    Node* loose = Node::create();
    screen->addChild(loose);
    loose->setPosition(100, 100);
    LayerColor* ownSize = LayerColor::create(Color4B(0, 0, 0, 255), 300, 200);
    screen->addChild(ownSize);
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(corner->getPosition(), Vec2(944, 688));

    struct Case {
        float frameWidth, frameHeight;
        Size visible;
    };
    const Case cases[] = {
        {2400, 1080, Size(1707, 768)},
        {768, 1024, Size(1024, 1366)},
        {1024, 768, Size(1024, 768)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << " x " << c.frameHeight);
        resizeView(driver, c.frameWidth, c.frameHeight);
        EXPECT_EQ(scene->getContentSize(), c.visible);
        EXPECT_EQ(screen->getContentSize(), c.visible);
        EXPECT_EQ(corner->getPosition(), Vec2(c.visible.width - 80, c.visible.height - 80));
        EXPECT_EQ(centre->getPosition(), Vec2(c.visible.width / 2, c.visible.height / 2));
        EXPECT_EQ(loose->getPosition(), Vec2(100, 100)) << "nobody asked to move it";
        EXPECT_EQ(ownSize->getContentSize(), Size(300, 200));
    }
    corner->unpinFromVisibleArea();
    resizeView(driver, 2400, 1080);
    EXPECT_EQ(corner->getPosition(), Vec2(944, 688)) << "unpinned, it stays where it was";
}

// The running scene and the one waiting for the next switch (built at the old size) both
// hear it, once each; a hook that removes a sibling does not break the walk.
TEST(VisibleSizeChange, TheRunningAndThePendingSceneHearItOnceEvenAsTheTreeChanges) {
    TestDriver driver(1024, 768);
    heard.clear();
    Scene* running = Scene::create();
    Listening* first = Listening::create("first");
    first->dropSibling = true;
    running->addChild(first);
    running->addChild(Listening::create("dropped"));
    running->addChild(Listening::create("last"));
    Director::getInstance()->runWithScene(running);
    Scene* pending = Scene::create();
    pending->addChild(Listening::create("pending"));
    Director::getInstance()->replaceScene(pending);

    resizeView(driver, 1920, 1080);
    // The walk is over a copy of the list: the removed sibling still hears of this change.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1366x768", "dropped 1366x768", "last 1366x768",
                                                "pending 1366x768"}));
    heard.clear();
    driver.stepFrames(1);   // the switch
    resizeView(driver, 768, 1024);
    EXPECT_EQ(heard, std::vector<std::string>{"pending 1024x1366"});
    EXPECT_EQ(pending->getContentSize(), Size(1024, 1366));
}
