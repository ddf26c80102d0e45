#pragma once
#include "engine/video/headless/HeadlessView.h"
