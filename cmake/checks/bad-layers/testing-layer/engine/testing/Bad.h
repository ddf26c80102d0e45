#pragma once
#include "engine/video/sdl/SdlView.h"
#include "framework/Fine.h"
#include "engine/runtime/Director.h"
