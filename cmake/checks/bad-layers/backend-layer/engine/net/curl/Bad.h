#pragma once
#include "framework/Fine.h"
#include "engine/testing/TestDriver.h"
#include "engine/video/sdl/SdlView.h"
#include "engine/net/HttpClient.h"
#include <curl/curl.h>
