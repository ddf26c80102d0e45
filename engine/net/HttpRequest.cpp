#include "engine/net/HttpRequest.h"

namespace bb {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

HttpRequest::~HttpRequest() { assignRetained(userObject_, static_cast<Ref*>(nullptr)); }

}  // namespace bb
