#pragma once
#include "engine/scene/Node.h"
#include "engine/core/Ref.h"
