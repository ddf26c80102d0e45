#include "scenes/SelectGameScene.h"

int SelectGameScene::s_selectGameIndex = 0;
