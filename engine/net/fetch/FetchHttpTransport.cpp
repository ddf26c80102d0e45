/*
 * Runs HTTP transfers through the page's fetch() and delivers each answer to the callback given
 * with it. start() files the callback in inFlight_ under a new id and passes that id to the
 * script, which returns it with the answer or an error text to bb_fetch_finished. That function
 * copies the script's heap blocks into an HttpResult, frees them and calls finish() on the
 * transport in g_transport, which looks the callback up by id. A transport must therefore exist
 * when an answer arrives for it to be delivered.
 */
#include "engine/net/fetch/FetchHttpTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace bb {
namespace {

FetchHttpTransport* g_transport = nullptr;   // the one the page's answers go to

// rfind with position 0 can match only at the start, so it is a prefix test that does not search
// the rest of the URL. The case must match too.
bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// One string carries the whole list to the script, which splits it at the line feeds: "A: 1" and
// "B: 2" become "A: 1\nB: 2\n". The empty piece after the last line feed has no colon and is
// skipped there.
std::string joinedHeaders(const std::vector<std::string>& headers) {
    std::string joined;
    for (const std::string& header : headers) joined += header + "\n";
    return joined;
}

}  // namespace

// The transfer in the page: fetch() with an abort for the time-out and the size limit, the
// body read chunk by chunk so that an oversized one is stopped, not kept. The answer goes back
// through bb_fetch_finished (below) outside the promise chain's error path, so a fault in the
// game's callback is not taken for a failed transfer.
EM_JS(void, bb_fetch_start,
      (int id, const char* urlText, int post, const char* headerText, const char* body, int bodyLength,
       double timeoutMs, double maxBytes),
      {
          // No escapes in this text: the macro's quoting would turn them into real line breaks.
          const lineEnd = String.fromCharCode(13, 10);
          const url = UTF8ToString(urlText);
          const controller = new AbortController();
          let why = "";
          const stop = (reason) => { why = why || reason; controller.abort(); };
          const timer = setTimeout(() => stop("timed out after " + timeoutMs + " ms"), timeoutMs);
          const headers = new Headers();
          for (const line of UTF8ToString(headerText).split(String.fromCharCode(10))) {
              // Only the first colon separates name from value: "X-Time: 10:30" gives "X-Time" and
              // "10:30".
              const colon = line.indexOf(":");
              if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
          }
          const init = {method: post ? "POST" : "GET", headers, signal: controller.signal, redirect: "follow",
                        credentials: "omit"};
          if (post) init.body = HEAPU8.slice(body, body + bodyLength);
          const tooLarge = "body larger than " + maxBytes + " bytes";
          const receive = async () => {
              const response = await fetch(url, init);
              if (!/^https?:/.test(response.url || url)) { stop("only http and https"); throw new Error(why); }
              const declared = Number(response.headers.get("Content-Length"));
              if (declared > maxBytes) { stop(tooLarge); throw new Error(why); }
              const chunks = [];
              let size = 0;
              if (response.body) {
                  const reader = response.body.getReader();
                  for (;;) {
                      const part = await reader.read();
                      if (part.done) break;
                      // Counts decoded bytes, which for a compressed answer can exceed the
                      // declared length, and also covers answers that declare none. With a limit
                      // of 100, chunks of 60 and 50 stop at 110, before the second is stored.
                      size += part.value.length;
                      if (size > maxBytes) { stop(tooLarge); throw new Error(why); }
                      chunks.push(part.value);
                  }
              }
              let head = "HTTP/1.1 " + response.status + " " + response.statusText + lineEnd;
              response.headers.forEach((value, name) => { head += name + ": " + value + lineEnd; });
              return {status: response.status, chunks, size, head: head + lineEnd};
          };
          const copy = (bytes) => {
              const at = _malloc(Math.max(1, bytes.length));
              HEAPU8.set(bytes, at);
              return at;
          };
          receive().finally(() => clearTimeout(timer)).then(
              (answer) => {
                  const data = _malloc(Math.max(1, answer.size));
                  let offset = 0;
                  for (const chunk of answer.chunks) { HEAPU8.set(chunk, data + offset); offset += chunk.length; }
                  const head = new TextEncoder().encode(answer.head);
                  _bb_fetch_finished(id, answer.status, data, answer.size, copy(head), head.length, 0, 0);
              },
              (error) => {
                  const text = new TextEncoder().encode(why || String(error && error.message || error));
                  _bb_fetch_finished(id, 0, 0, 0, 0, 0, copy(text), text.length);
              });
      })

// What the page's script calls when a transfer has ended; it owns none of the blocks after.
extern "C" EMSCRIPTEN_KEEPALIVE void bb_fetch_finished(int id, int status, char* body, int bodyLength, char* head,
                                                       int headLength, char* error, int errorLength) {
    HttpResult result;
    // The script passes status 0 only when the transfer failed, so an answer such as 404 still
    // counts as completed.
    result.completed = status > 0;
    result.statusCode = status;
    // Null only on the failure path: an empty answer still comes with a block of at least one
    // byte, and a length of 0.
    if (body) result.body.assign(body, body + bodyLength);
    if (head) result.headers.assign(head, head + headLength);
    if (error) result.error.assign(error, static_cast<size_t>(errorLength));
    // The blocks came from the script's _malloc. They are freed before the callback runs and even
    // when no transport is left to take the result; free ignores the null ones.
    std::free(body);
    std::free(head);
    std::free(error);
    if (g_transport) g_transport->finish(id, std::move(result));
}

FetchHttpTransport::FetchHttpTransport() { g_transport = this; }

FetchHttpTransport::~FetchHttpTransport() {
    // A transport created later has already taken the pointer over, and destroying an older one
    // must not clear it.
    if (g_transport == this) g_transport = nullptr;
}

void FetchHttpTransport::start(const HttpTransfer& transfer, Done done) {
    if (!isHttpUrl(transfer.url)) {
        HttpResult refused;
        refused.error = "only http and https URLs: " + transfer.url;
        // A refused URL is answered before start() returns, with no id used; the callback must be
        // ready for that.
        done(std::move(refused));
        return;
    }
    const int id = nextId_++;
    inFlight_[id] = std::move(done);
    const std::string headers = joinedHeaders(transfer.headers);
    const bool post = transfer.method == HttpTransfer::Method::Post;
    // The script copies the URL, headers and body out of the heap before its first await, so these
    // pointers need to stay valid only during this call.
    bb_fetch_start(id, transfer.url.c_str(), post ? 1 : 0, headers.c_str(), transfer.body.data(),
                   static_cast<int>(transfer.body.size()), static_cast<double>(transfer.totalTimeoutMs),
                   static_cast<double>(transfer.maxBodySize));
}

void FetchHttpTransport::finish(int id, HttpResult result) {
    auto found = inFlight_.find(id);
    // An id with no entry, such as one already answered, is ignored.
    if (found == inFlight_.end()) return;
    Done done = std::move(found->second);
    // The entry is removed before the callback runs, so a callback that starts another transfer
    // finds the map already settled, and no callback runs twice.
    inFlight_.erase(found);
    done(std::move(result));
}

}  // namespace bb
