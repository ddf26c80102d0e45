#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assemble/AssembleDelegator.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

class AssembleConfig;

namespace bb {
class Scene;
}

// The scene in which one model is built: the preview, then one part-placing layer per step,
// then (for a regular model) the stored progress and the completion dialog.
class AssembleScene : public bb::Layer, public AssembleDelegator {
public:
    // Null when the model file cannot be used; the caller then stays where it is.
    static bb::Scene* createScene(const char* file);
    // The same made at the switch (Director::replaceSceneAfterLeaving), once the screen it
    // follows has let its pictures go. The model file is read now: empty when it cannot be
    // used, and the caller then stays where it is.
    static std::function<bb::Scene*()> makerOf(const char* file);
    static AssembleScene* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void nextStep() override;

    // What is on screen now: the preview, a step layer, or null before the preview.
    bb::Node* getCurrentLayer() const { return m_currentLayer; }
    AssembleConfig* getModel() const { return m_model; }
    const std::string& getModelFile() const { return m_modelFile; }   // as given to createScene

    ~AssembleScene() override;

protected:
    AssembleScene() = default;

private:
    static bb::Scene* sceneOf(std::unique_ptr<AssembleConfig> model, const std::string& file);   // null without a model
    void showNextStepLayer();
    void completeModel();
    void replaceCurrentLayer(bb::Node* layer);

    AssembleConfig* m_model = nullptr;   // owned
    std::string m_modelFile;
    bb::Node* m_currentLayer = nullptr;  // a child of this layer
    bb::Vec2 m_visibleOrigin;
};
