#pragma once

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
    static AssembleScene* create();

    bool init() override;
    bool initConfig(const char* file);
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
    void showNextStepLayer();
    void completeModel();
    void replaceCurrentLayer(bb::Node* layer);

    AssembleConfig* m_model = nullptr;   // owned
    std::string m_modelFile;
    bb::Node* m_currentLayer = nullptr;  // a child of this layer
    bb::Vec2 m_visibleOrigin;
};
