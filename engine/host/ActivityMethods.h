#pragma once

#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace bb {

// What every host backend of this app shares: the activity class and its five static methods,
// the JSON line that records a call, and which links a host may open. The desktop host writes
// the lines to host.log, the browser host to the console.
class ActivityMethods {
public:
    static constexpr const char* kActivityClass = "com.kavoplay.gearbeast.clawstorm.AppActivity";

    // The activity class with one of analytics, gotoOtherGame, gotoComment, gotoDevelopmentWeb
    // or setLoadingHide under its exact signature.
    static bool has(const std::string& className, const std::string& method, const std::string& signature);

    //   {"class": "...", "method": "gotoOtherGame", "signature": "(Ljava/lang/String;)V", "args": ["https://..."]}
    static std::string callToJson(const std::string& method, const std::string& signature,
                                  const std::vector<HostArg>& args);

    static bool isOpenableUrl(const std::string& url);  // http:// or https:// with a host and no control characters
};

}  // namespace bb
