#pragma once
#include "engine/net/curl/CurlHttpTransport.h"
#include "framework/Fine.h"
#include <GLES2/gl2.h>
