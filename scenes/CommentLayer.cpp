#include "scenes/CommentLayer.h"

#include "engine/core/Create.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

CommentLayer* CommentLayer::create() { return bb::initAndAutorelease(new CommentLayer()); }

CommentLayer::~CommentLayer() = default;

bool CommentLayer::init() {
    if (!initWithLayout("dialog_comment.csb")) return false;
    if (bb::Button* comment = findPanelButton("comment_btn"))
        comment->addClickEventListener([this](bb::Ref*) { onComment(); });
    if (bb::Button* back = findPanelButton("back_btn")) back->addClickEventListener([this](bb::Ref*) { onBack(); });
    return true;
}

void CommentLayer::onComment() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    KAVOManager::getInstance()->gotoComment();
    saveComment();   // stored whether or not the host could open the page
    closeDialog();
}

void CommentLayer::onBack() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    closeDialog();
}

int CommentLayer::getCommentCount() { return KAVOManager::getInstance()->getIntegerForKey("COMMENT_COUNT"); }

void CommentLayer::saveCommentCount(int n) { KAVOManager::getInstance()->setIntegerForKey("COMMENT_COUNT", n); }

bool CommentLayer::isComment() { return KAVOManager::getInstance()->getBoolForKey("IS_COMMENT", false); }

void CommentLayer::saveComment() { KAVOManager::getInstance()->setBoolForKey("IS_COMMENT", true); }
