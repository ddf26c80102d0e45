#include "scenes/CommentLayer.h"

#include "engine/core/Create.h"
#include "framework/KAVOManager.h"

CommentLayer* CommentLayer::create() { return bb::initAndAutorelease(new CommentLayer()); }

CommentLayer::~CommentLayer() = default;

bool CommentLayer::init() {
    if (!initWithLayout("dialog_comment.csb")) return false;
    // Behind the parental gate: "IS_COMMENT" is written only when an adult let the player go,
    // and then whether or not the host could open the page.
    closeOnTapBehindGate("comment_btn", [](GatePass pass) {
        KAVOManager::getInstance()->gotoComment(std::move(pass));
        saveComment();
    });
    closeOnTap("back_btn");
    return true;
}

int CommentLayer::getCommentCount() { return KAVOManager::getInstance()->getIntegerForKey("COMMENT_COUNT"); }

void CommentLayer::saveCommentCount(int n) { KAVOManager::getInstance()->setIntegerForKey("COMMENT_COUNT", n); }

bool CommentLayer::isComment() { return KAVOManager::getInstance()->getBoolForKey("IS_COMMENT", false); }

void CommentLayer::saveComment() { KAVOManager::getInstance()->setBoolForKey("IS_COMMENT", true); }
