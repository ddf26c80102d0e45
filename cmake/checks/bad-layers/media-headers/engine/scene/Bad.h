#pragma once
#include "SDL.h"
#include <GLES3/gl3.h>
#include <vector>
