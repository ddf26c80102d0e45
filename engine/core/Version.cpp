#include "engine/core/Version.h"

namespace bb {

const char* engineVersion() { return "0.1.0"; }

}  // namespace bb
