#pragma once
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/resources/SpriteFrame.h"
