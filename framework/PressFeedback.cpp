/*
 * Scales a pressed node to fixed targets, stopping its other actions first, so an interrupted
 * press still settles at exact size.
 */
#include "framework/PressFeedback.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

void PressFeedback::grow(bb::Node* node) {
    node->stopAllActions();
    node->runAction(bb::ScaleTo::create(kPressTime, kPressedScale));
}

void PressFeedback::shrink(bb::Node* node) {
    node->stopAllActions();
    node->runAction(bb::ScaleTo::create(kPressTime, 1.0f));
}

// A new press within the 0.1 second shrink stops the sequence, and onShrunk is then not called.
void PressFeedback::releaseThen(bb::Node* node, std::function<void(bb::Node*)> onShrunk) {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    node->stopAllActions();
    node->runAction(
        bb::Sequence::create({bb::ScaleTo::create(kPressTime, 1.0f), bb::CallFuncN::create(std::move(onShrunk))}));
}
