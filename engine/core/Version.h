#pragma once

namespace bb {

// Engine version string, printed by --help and in logs.
const char* engineVersion();

}  // namespace bb
