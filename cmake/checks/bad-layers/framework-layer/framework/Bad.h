#pragma once
#include "scenes/Bad.h"
#include "engine/testing/TestDriver.h"
#include "engine/core/Ref.h"
