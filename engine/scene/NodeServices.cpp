#include "engine/scene/NodeServices.h"

namespace bb {

NodeServices& NodeServices::current() {
    static NodeServices* services = new NodeServices();   // lives for the whole process
    return *services;
}

}  // namespace bb
