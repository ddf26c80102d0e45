#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace bb {

class HttpClient;
class HttpResponse;

// What to fetch and whom to tell. Made and configured on the main thread; HttpClient::send()
// retains it until its response has been delivered.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;
    static HttpRequest* create();  // autoreleased

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }  // "Name: value"
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // A body cap for this request below the client's own (0: the client's limit applies).
    void setMaxBodySize(size_t bytes) { maxBodySize_ = bytes; }
    size_t getMaxBodySize() const { return maxBodySize_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

    // Kept alive (retained) with the request: lets the receiver of the callback live at least
    // as long as the request is in flight.
    void setUserObject(Ref* object) { assignRetained(userObject_, object); }
    Ref* getUserObject() const { return userObject_; }

    ~HttpRequest() override;

private:
    std::string url_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    size_t maxBodySize_ = 0;
    ResponseCallback callback_;
    Ref* userObject_ = nullptr;
};

}  // namespace bb
