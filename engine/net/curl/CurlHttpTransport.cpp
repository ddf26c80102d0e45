#include "engine/net/curl/CurlHttpTransport.h"

#include "engine/net/curl/CurlLibrary.h"


namespace bb {
namespace {

struct Receiving {
    HttpResult* result;
    size_t limit;
    bool overLimit = false;
    const std::atomic<bool>* cancel;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* receiving = static_cast<Receiving*>(user);
    const size_t bytes = size * count;
    if (receiving->result->body.size() + bytes > receiving->limit) {
        receiving->overLimit = true;
        return 0;  // anything but `bytes` makes curl stop with CURLE_WRITE_ERROR
    }
    receiving->result->body.insert(receiving->result->body.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* receiving = static_cast<Receiving*>(user);
    const size_t bytes = size * count;
    // A redirect or a "100 Continue" starts a new answer: keep only the last one's headers.
    if (bytes >= 5 && std::string(data, 5) == "HTTP/") receiving->result->headers.clear();
    receiving->result->headers.insert(receiving->result->headers.end(), data, data + bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Receiving*>(user)->cancel->load() ? 1 : 0;
}

// How long the transfer waits on its sockets before it looks at the cancel flag again. curl
// calls the progress function only about once a second while nothing arrives, so a closed
// window would wait that long for a stalled transfer; this bounds it instead.
constexpr int kCancelCheckMs = 20;

// The transfer, run through a multi handle so that a cancel is seen within kCancelCheckMs.
CURLcode performCancellable(const CurlLibrary& lib, CURL* curl, const std::atomic<bool>& cancel) {
    CURLM* multi = lib.multi_init();
    if (!multi) return lib.easy_perform(curl);
    lib.multi_add_handle(multi, curl);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (!cancel.load()) {
        if (lib.multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            code = CURLE_RECV_ERROR;   // replaced by the transfer's own result below
            while (CURLMsg* message = lib.multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
            break;
        }
        lib.multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
    }
    lib.multi_remove_handle(multi, curl);
    lib.multi_cleanup(multi);
    return code;
}

struct HeaderList {
    const CurlLibrary& lib;
    curl_slist* list = nullptr;
    ~HeaderList() { lib.slist_free_all(list); }
};

}  // namespace

HttpResult CurlHttpTransport::perform(const HttpTransfer& transfer, const std::atomic<bool>& cancel) {
    HttpResult result;
    const CurlLibrary* lib = CurlLibrary::get();   // opened here, on the worker, the first time
    if (!lib) {
        result.error = "no HTTP library (libcurl) installed";
        return result;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        result.error = "cannot create a transfer";
        return result;
    }
    Receiving receiving{&result, transfer.maxBodySize, false, &cancel};
    char errorText[CURL_ERROR_SIZE] = "";
    HeaderList headers{*lib};
    for (const std::string& header : transfer.headers) headers.list = lib->slist_append(headers.list, header.c_str());

    lib->easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for time-outs: we are not the main thread
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancelled transfer does not wait for a name lookup still in progress (which can take
    // seconds without a network): the lookup thread is left to finish on its own.
    lib->easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
#endif
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, transfer.maxRedirects > 0 ? 1L : 0L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(transfer.maxRedirects));
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, transfer.totalTimeoutMs);
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodySize));
    lib->easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "Boltbrawl");
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &receiving);
    lib->easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    lib->easy_setopt(curl, CURLOPT_HEADERDATA, &receiving);
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &receiving);
    if (transfer.method == HttpTransfer::Method::Post) {
        lib->easy_setopt(curl, CURLOPT_POST, 1L);
        lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        lib->easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.body.empty() ? "" : transfer.body.data());
    }

    const CURLcode code = performCancellable(*lib, curl, cancel);
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.statusCode);
    lib->easy_cleanup(curl);

    if (code == CURLE_OK) {
        result.completed = true;
        return result;
    }
    result.body.clear();
    if (receiving.overLimit || code == CURLE_FILESIZE_EXCEEDED)
        result.error = "body larger than " + std::to_string(transfer.maxBodySize) + " bytes";
    else if (cancel.load())
        result.error = "cancelled";
    else
        result.error = *errorText ? errorText : lib->easy_strerror(code);
    return result;
}

}  // namespace bb
