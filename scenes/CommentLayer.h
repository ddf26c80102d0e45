#pragma once

#include "framework/DialogLayer.h"

// The home scene's rating dialog: "comment_btn" asks the parental gate, whose right answer
// sends the player to the game's rating page through the host and remembers that it did;
// "back_btn" only closes it.
class CommentLayer : public DialogLayer {
public:
    static CommentLayer* create();
    bool init() override;
    ~CommentLayer() override;

    static int getCommentCount();          // "COMMENT_COUNT"
    static void saveCommentCount(int n);
    static bool isComment();               // "IS_COMMENT"
    static void saveComment();             // stores true

protected:
    CommentLayer() = default;
};
