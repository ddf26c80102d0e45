#pragma once
#include "app/AppDelegate.h"
#include "engine/testing/TestDriver.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "framework/Fine.h"
#include "engine/scene/Node.h"
#include "minigame1/Fine.h"
