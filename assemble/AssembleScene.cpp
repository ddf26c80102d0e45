#include "assemble/AssembleScene.h"

#include "assemble/AssembleConfig.h"
#include "assemble/AssembleLayer.h"
#include "assemble/AssemblePreviewLayer.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/BackButton.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/Five2OneButton.h"
#include "scenes/HomeScene.h"
#include "scenes/ScreenBackground.h"

namespace {
const char* const kAnalyticsCategory = "ASSEMBLE";
}

bb::Scene* AssembleScene::createScene(const char* file) {
    return sceneOf(std::unique_ptr<AssembleConfig>(AssembleConfig::initConfig(file)), file ? file : "");
}

std::function<bb::Scene*()> AssembleScene::makerOf(const char* file) {
    auto model = std::make_shared<std::unique_ptr<AssembleConfig>>(AssembleConfig::initConfig(file));
    if (!*model) return {};
    return [model, name = std::string(file)]() { return sceneOf(std::move(*model), name); };
}

bb::Scene* AssembleScene::sceneOf(std::unique_ptr<AssembleConfig> model, const std::string& file) {
    if (!model) return nullptr;
    bb::Scene* scene = bb::Scene::create();
    AssembleScene* layer = create();
    if (!scene || !layer) return nullptr;
    layer->m_model = model.release();
    layer->m_modelFile = file;
    scene->addChild(layer);
    return scene;
}

AssembleScene* AssembleScene::create() { return bb::initAndAutorelease(new AssembleScene()); }

AssembleScene::~AssembleScene() { delete m_model; }

bool AssembleScene::init() {
    if (!bb::Layer::init()) return false;
    m_visibleOrigin = bb::Director::getInstance()->getVisibleOrigin();

    ScreenBackground::addTo(this, "bg_equipments.jpg");   // only the part the screen shows, as the home's

    BackButton::addTo(this, []() { bb::Director::getInstance()->replaceSceneAfterLeaving(&HomeScene::createScene); });

    if (!isFive2OneStart) Five2OneButton::addTo(this);
    return true;
}

void AssembleScene::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    if (m_currentLayer || !m_model) return;   // entered again: the preview has already run
    AssemblePreviewLayer* preview = AssemblePreviewLayer::create(m_model->getPreview().c_str(), this);
    if (!preview) return;
    preview->setAnchorPoint(bb::Vec2(0, 0));
    preview->setPosition(m_visibleOrigin);
    replaceCurrentLayer(preview);
    KAVOManager::getInstance()->analytics(kAnalyticsCategory, "ASSEMBLEBEGIN", m_model->getPreview(), 0);
}

void AssembleScene::nextStep() {
    if (m_model->hasMoreStep())
        showNextStepLayer();
    else
        completeModel();
}

void AssembleScene::showNextStepLayer() {
    std::string name = m_model->getNextStep();
    AssembleLayer* step = AssembleLayer::create(name.c_str(), this);
    replaceCurrentLayer(step);
    KAVOManager::getInstance()->analytics(kAnalyticsCategory, "ASSEMBLESTEP", name, m_model->getCurStepIndex());
}

void AssembleScene::replaceCurrentLayer(bb::Node* layer) {
    if (m_currentLayer) {
        // The old layer usually asked for this from inside its own action or timeline
        // callback, so it must outlive the call: released at the end of the frame.
        m_currentLayer->retain();
        m_currentLayer->autorelease();
        removeChild(m_currentLayer, true);
    }
    m_currentLayer = layer;
    if (layer) addChild(layer);
}

void AssembleScene::completeModel() {
    // The last step layer stays on screen, showing the end of its "leaving".
    if (!isFive2OneStart) {
        KAVOManager* manager = KAVOManager::getInstance();
        manager->setBoolForKey("is_assemble_completed", true);
        if (ConfirmLayer* dialog = ConfirmLayer::create()) addChild(dialog);
        // Progress only ever grows: rebuilding an earlier model changes nothing.
        if (manager->getIntegerForKey("assemble_completed_index") < ChoosingScene::s_AssembleIndex)
            manager->setIntegerForKey("assemble_completed_index", ChoosingScene::s_AssembleIndex);
    }
    // A promotion dialog shown here lies above the completion dialog.
    KAVODiffuse::getInstance()->diffuse(nullptr, this, 5);
    KAVOManager::getInstance()->analytics(kAnalyticsCategory, "ASSEMBLEEND", "END", 0);
}
