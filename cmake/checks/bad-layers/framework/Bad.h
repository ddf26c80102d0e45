#pragma once
#include "scenes/Bad.h"
#include <curl/curl.h>
