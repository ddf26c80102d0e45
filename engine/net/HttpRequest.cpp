/*
 * Creates autoreleased requests and, on destruction, lets go of the retained user object.
 */
#include "engine/net/HttpRequest.h"

#include "engine/core/Create.h"

namespace bb {

HttpRequest* HttpRequest::create() {
    return autoreleased(new HttpRequest());
}

HttpRequest::~HttpRequest() { assignRetained(userObject_, static_cast<Ref*>(nullptr)); }

}  // namespace bb
