#pragma once

#include "framework/DialogLayer.h"

// The home scene's more-games dialog: "moregame_btn" asks the parental gate, whose right
// answer opens the maker's page through the promotion manager; "back_btn" only closes it.
class MoreGameLayer : public DialogLayer {
public:
    static MoreGameLayer* create();
    bool init() override;
    ~MoreGameLayer() override;

    static int getMoreGameCount();         // "MOREGAME_COUNT"
    static void saveMoreGameCount(int n);

protected:
    MoreGameLayer() = default;
};
