#pragma once
#include <SDL.h>
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "app/AppDelegate.h"
#include "engine/testing/TestDriver.h"
#include "framework/Fine.h"
#include "engine/scene/Node.h"
