#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"

namespace bb {

// The answer to one HttpRequest, handed to its callback on the main thread. Valid during the
// callback; retain it to keep it longer.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);   // retains the request
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    // True when a complete answer with a 2xx status arrived. Other statuses keep their body
    // (an error page); failed transfers have an empty body and an error text.
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return responseCode_; }
    std::vector<char>* getResponseData() { return &data_; }
    const std::vector<char>& getResponseDataRef() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    std::vector<char>* getResponseHeader() { return &headers_; }
    const char* getErrorBuffer() const { return error_.c_str(); }
    const std::string& getError() const { return error_; }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeader(std::vector<char> headers) { headers_ = std::move(headers); }
    void setError(const std::string& error) { error_ = error; }

private:
    HttpRequest* request_ = nullptr;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::vector<char> headers_;
    std::string error_;
};

}  // namespace bb
