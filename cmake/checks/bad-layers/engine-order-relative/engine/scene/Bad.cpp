#pragma once
#include "../runtime/Director.h"
