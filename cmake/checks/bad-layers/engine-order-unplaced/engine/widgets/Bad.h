#pragma once
#include "engine/core/Ref.h"
