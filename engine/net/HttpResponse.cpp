/*
 * Holds a reference to the request for as long as the response lives.
 */
#include "engine/net/HttpResponse.h"

namespace bb {

HttpResponse::HttpResponse(HttpRequest* request) { assignRetained(request_, request); }

HttpResponse::~HttpResponse() { assignRetained(request_, static_cast<HttpRequest*>(nullptr)); }

}  // namespace bb
