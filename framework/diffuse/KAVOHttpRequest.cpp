/*
 * Turns a URL into a GET on the shared client: sendRequest filters, requestStart builds and hands
 * over the request, and the answer returns through the subclass's onResponse.
 */
#include "framework/diffuse/KAVOHttpRequest.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

bool KAVOHttpRequest::isRequestable(const std::string& url) {
    return !url.empty() && url.find("://") != std::string::npos;
}

void KAVOHttpRequest::sendRequest(std::string url) {
    if (!isRequestable(url)) return;
    requestStart(std::move(url));
}

void KAVOHttpRequest::requestStart(std::string url) {
    bb::log("request url %s", url.c_str());
    auto* request = new bb::HttpRequest();
    request->setUrl(url);
    request->setRequestType(bb::HttpRequest::Type::GET);
    request->setMaxBodySize(maxBodySize());
    request->setUserObject(this);   // alive until the answer is delivered
    // The lambda captures a bare pointer, so it relies on the user object set above to stay valid.
    request->setResponseCallback(
        [this](bb::HttpClient* client, bb::HttpResponse* response) { onResponse(client, response); });
    bb::HttpClient::getInstance()->send(request);
    request->release();   // the client holds it until the response has been delivered
}
