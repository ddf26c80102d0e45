#include "app/SceneInspector.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <limits>

#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

// Whatever a node holds (a NaN or infinite place or scale, a huge one), the dump is JSON that
// any reader takes; a coordinate that is not finite shows as null.
TEST(SceneInspector, TheDumpIsValidJsonWhateverANodeHolds) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    bb::TestDriver driver;
    bb::Scene* scene = driver.runScene(bb::Scene::create());
    const struct {
        bb::Vec2 at;
        float scale;
    } odd[] = {{{kNaN, 10}, 1}, {{10, -kInf}, 1}, {{1e30f, -1e30f}, 1}, {{10, 10}, kNaN}, {{10, 10}, 3e38f}};
    for (const auto& o : odd) {
        bb::Node* node = bb::Node::create();
        node->setContentSize(bb::Size(10, 10));
        node->setPosition(o.at);
        node->setScale(o.scale);
        scene->addChild(node);
    }
    driver.stepFrames(1);
    const std::string dump = SceneInspector::dumpJson(scene);
    rapidjson::Document document;
    document.Parse(dump.c_str());
    ASSERT_FALSE(document.HasParseError()) << dump;
    const rapidjson::Value& children = document["children"];
    ASSERT_EQ(children.Size(), 5u);
    EXPECT_TRUE(children[0]["box"][0].IsNull());
    EXPECT_TRUE(children[2]["box"][0].IsNumber());
}
