#pragma once
#include "engine/gadgets/Gadget.h"
