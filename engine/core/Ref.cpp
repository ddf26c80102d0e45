#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace bb {

Ref::~Ref() = default;

void Ref::release() {
    if (referenceCount_ == 0) {
        logMistake("Ref::release on an object that is already released (%p)", static_cast<void*>(this));
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace bb
