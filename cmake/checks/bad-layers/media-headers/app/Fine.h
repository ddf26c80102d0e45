#pragma once
#include "engine/video/sdl/SdlView.h"
#include "scenes/Home.h"
