#pragma once
#include "framework/Fine.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "app/AppDelegate.h"
