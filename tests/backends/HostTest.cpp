/*
 * Follows calls from game code to the platform: static HostBridge calls, matched by class, method
 * and signature, go to the installed HostBackend, and the bridge records each attempt whether or
 * not it was delivered. The fixture puts a DesktopHost behind the bridge, with its log in a
 * temporary directory and a shell script as the link opener, so tests read two text files to see
 * what the host did. The installed backend and the recorded calls are global, so the fixture
 * clears both around its tests. Openers are separate processes, hence the waits before their
 * output is read. The language test needs no host.
 */
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/host/Language.h"
#include "engine/host/desktop/DesktopHost.h"
#include "tests/support/TempDir.h"

using bb::DesktopHost;
using bb::HostBridge;

namespace {

// The JSON test below spells this name out in full, so a changed constant fails there.
constexpr const char* kClass = DesktopHost::kActivityClass;
// JNI notation: three strings and an int in that order, returning void.
constexpr const char* kAnalytics = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        bb::Backend<bb::HostBackend>::install(nullptr);
        HostBridge::clearCalls();
        // Stands in for xdg-open: writes how many arguments it got and each one on its own line.
        opener = dir.write("opener.sh", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> \"" +
                                            (dir / "opened.txt") + "\"\n");
        ::chmod(opener.c_str(), 0755);
    }
    void TearDown() override {
        // Openers write into dir, so they must finish while it still exists. A test that has reset
        // the host itself skips this wait.
        if (host) host->waitForOpeners();
        host.reset();   // uninstalls itself
        HostBridge::clearCalls();
    }
    // Needs calling before a test touches host. With openUrls false the calls are logged but no
    // opener starts; without a program the recording script from SetUp is used.
    void install(bool openUrls = true, const std::string& program = "") {
        bb::DesktopHostOptions options;
        options.logPath = dir / "host.log";
        options.openUrls = openUrls;
        options.opener = program.empty() ? opener : program;
        options.storePageUrl = "https://store.example/app?id=clawstorm";
        options.makerPageUrl = "http://maker.example/";
        host = std::make_unique<DesktopHost>(options);
        // The backend gets a plain pointer; the fixture keeps ownership and must reset host before
        // the test is over.
        bb::Backend<bb::HostBackend>::install(host.get());
    }
    // Gives one group of lines per opener run, the argument count and then the arguments, so one
    // link reads as "1", then the URL. Needs an installed host.
    std::string opened() {
        host->waitForOpeners();
        return dir.read("opened.txt");
    }

    std::unique_ptr<DesktopHost> host;
    TempDir dir;
    std::string opener;
};

// A host with one method, counting what reaches it.
struct OneMethodHost : bb::HostBackend {
    // All three parts must match exactly, so changing any one of them makes the lookup fail.
    bool hasMethod(const std::string& className, const std::string& method, const std::string& signature) const override {
        return className == kClass && method == "gotoOtherGame" && signature == kOneString;
    }
    void call(const bb::HostCall&) override { ++delivered; }
    int delivered = 0;
};

TEST_F(HostTest, WithoutAHostEveryCallDoesNothing) {
    EXPECT_FALSE(HostBridge::hasMethod(kClass, "gotoComment", "()V"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "gotoComment", "()V"));
    ASSERT_EQ(HostBridge::getCalls().size(), 1u);  // still recorded for tests
    EXPECT_FALSE(HostBridge::getCalls()[0].delivered);
}

TEST_F(HostTest, LookupIsByClassNameAndSignature) {
    OneMethodHost oneMethod;
    // Declared after the host and therefore destroyed first, so the installation never outlasts
    // the object it points to.
    bb::ScopedBackend<bb::HostBackend> useIt(&oneMethod);
    const int& delivered = oneMethod.delivered;
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString, "https://a.example"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod("com.other.Activity", "gotoOtherGame", kOneString, "x"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGames", kOneString, "x"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", "()V"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString, 5));  // wrong argument type
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString));     // missing argument
    // The last two calls above name a method this host does have, so it is the bridge's check of
    // the arguments that keeps them from call().
    EXPECT_EQ(delivered, 1);

    const auto& calls = HostBridge::getCalls();
    ASSERT_EQ(calls.size(), 6u);  // every attempt is recorded, delivered or not
    EXPECT_TRUE(calls[0].delivered);
    // std::get throws if the literal was stored as anything but a string.
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "https://a.example");
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].delivered) << i;
}

TEST_F(HostTest, SignaturesMatchArguments) {
    using Args = std::vector<bb::HostArg>;
    // Arguments must agree in number, kind and order: the swapped row has the right four values
    // but puts the int third, and the row after it gives three values for four parameters.
    struct Case {
        const char* signature;
        Args args;
        bool fits;
    } cases[] = {
        {"()V", {}, true},
        {"()V", {1}, false},
        {kAnalytics, {"ASSEMBLE", "ASSEMBLESTEP", "step2", 2}, true},
        {kAnalytics, {"ASSEMBLE", "ASSEMBLESTEP", 2, "step2"}, false},
        {kAnalytics, {"ASSEMBLE", "ASSEMBLESTEP", "step2"}, false},
        {"(I)V", {7}, true},
        {"(I)I", {7}, false},      // only void methods
        {"(Z)V", {1}, false},      // unsupported parameter type
        {"(Ljava/lang/String)V", {"x"}, false},  // malformed
        {"", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HostBridge::argsFitSignature(c.signature, c.args), c.fits) << c.signature;
}

TEST_F(HostTest, DesktopHostWritesOneJsonLinePerCall) {
    install(/*openUrls=*/false);
    for (const char* method : {"gotoComment", "gotoDevelopmentWeb", "setLoadingHide"})
        EXPECT_TRUE(HostBridge::hasMethod(kClass, method, "()V")) << method;
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "analytics", kAnalytics, "GAME_OVER", "ENTER", "SCORE", 42));
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "analytics", kAnalytics, "GAME_OVER", "RESTART", "", 0));
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "setLoadingHide", "()V"));
    // Holds a quote, a backslash and a newline, which must be escaped in the log or the record
    // would break into two lines.
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString, "https://x.example/\"a\"\\b\n"));
    EXPECT_FALSE(HostBridge::callStaticVoidMethod(kClass, "hideLoading", "()V"));  // unknown: not logged

    const std::string prefix = "{\"class\": \"com.kavoplay.gearbeast.clawstorm.AppActivity\", ";
    // Five calls leave four lines. Strings are quoted, the int is bare, and an empty string or an
    // empty argument list still appears.
    EXPECT_EQ(dir.read("host.log"),
              prefix + "\"method\": \"analytics\", \"signature\": \"" + kAnalytics +
                  "\", \"args\": [\"GAME_OVER\", \"ENTER\", \"SCORE\", 42]}\n" + prefix +
                  "\"method\": \"analytics\", \"signature\": \"" + kAnalytics +
                  "\", \"args\": [\"GAME_OVER\", \"RESTART\", \"\", 0]}\n" + prefix +
                  "\"method\": \"setLoadingHide\", \"signature\": \"()V\", \"args\": []}\n" + prefix +
                  "\"method\": \"gotoOtherGame\", \"signature\": \"(Ljava/lang/String;)V\", "
                  "\"args\": [\"https://x.example/\\\"a\\\"\\\\b\\n\"]}\n");
    EXPECT_EQ(opened(), "");  // headless: nothing was started
}

TEST_F(HostTest, OpenerGetsTheUrlAsOneUnparsedArgument) {
    install();
    // Full of characters a shell would act on: passed through one, this URL would be split at the
    // semicolon, run touch and redirect into a file. The script must instead report one argument,
    // identical to this text.
    const std::string tricky = "https://store.example/p?id=1&x=$(touch pwned);echo 'hi' `id` > out";
    // Waiting after each call keeps the openers' lines in call order.
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString, tricky));
    host->waitForOpeners();
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoComment", "()V"));
    host->waitForOpeners();
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoDevelopmentWeb", "()V"));
    EXPECT_EQ(opened(), "1\n" + tricky + "\n1\nhttps://store.example/app?id=clawstorm\n1\nhttp://maker.example/\n");
    // A relative path, so this looks in the working directory, where a shell started by the host
    // would have put the file; the next line looks beside the script's output.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(HostTest, OnlyHttpAndHttpsAreOpened) {
    install();
    // Covers other schemes, a leading dash that a program could take for an option, a missing
    // slash or host name, a line break inside the URL, a relative path and no text.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/file", "mailto:a@b.example",
                             "-https://x.example", "https:/x.example", "https://", "http:///path",
                             "https://x.example/\nsecond", "sound/pressed.mp3", ""};
    std::vector<std::string> logLines;
    bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    for (const char* url : refused) EXPECT_FALSE(host->openUrl(url)) << url;
    // The sink refers to the local logLines, so it has to go before that vector does.
    bb::setLogSink(nullptr);
    EXPECT_EQ(logLines.size(), std::size(refused));  // each refusal says so, once
    // The scheme is matched without regard to case, and the URL reaches the opener as given, with
    // its capitals, port and fragment.
    for (const char* url : {"HTTPS://Upper.example", "http://a.example:8080/p#f"}) {
        EXPECT_TRUE(host->openUrl(url)) << url;
        host->waitForOpeners();
    }
    EXPECT_EQ(opened(), "1\nHTTPS://Upper.example\n1\nhttp://a.example:8080/p#f\n");
}

// Quitting does not wait for a link opener that is still running.
TEST_F(HostTest, QuittingDoesNotWaitForARunningOpener) {
    // Writes only after three seconds, so a host that waited for it would leave late.txt behind by
    // the time reset() returns.
    const std::string slow = dir.write("slow-opener.sh", "#!/bin/sh\nsleep 3\necho late >> \"" + (dir / "late.txt") + "\"\n");
    ::chmod(slow.c_str(), 0755);
    install(true, slow);
    EXPECT_TRUE(host->openUrl("https://x.example"));
    // Destroys the host without waitForOpeners(); TearDown then finds no host and does not wait
    // either.
    host.reset();
    EXPECT_FALSE(std::filesystem::exists(dir / "late.txt")) << "the host waited for the opener";
}

TEST_F(HostTest, MissingOpenerIsALogLineNotACrash) {
    install(true, dir / "no-such-opener");
    // True means that the host has the method and got the call, not that the link opened. The
    // direct openUrl() below is what reports the failed start.
    EXPECT_TRUE(HostBridge::callStaticVoidMethod(kClass, "gotoOtherGame", kOneString, "https://x.example"));
    EXPECT_FALSE(host->openUrl("https://x.example"));
    EXPECT_NE(dir.read("host.log").find("gotoOtherGame"), std::string::npos);  // the call is still logged
}

struct LanguageCase {
    const char* language;  // LANGUAGE
    const char* lcAll;
    const char* lang;
    const char* expected;
};

TEST(Language, ReadsEnvironmentAndOverride) {
    const LanguageCase cases[] = {
        {"", "", "zh_CN.UTF-8", "zh"},
        {"", "", "en_US.UTF-8", "en"},
        {"", "zh_TW.UTF-8", "en_US.UTF-8", "zh"},   // LC_ALL beats LANG
        {"zh_CN:en", "", "en_US.UTF-8", "zh"},      // LANGUAGE's first entry beats both
        {"zh_CN", "C", "", "en"},                   // ...unless the locale is plain C
        {"", "", "", "en"},
        {"", "", "C.UTF-8", "en"},
        {"", "", "ZH", "zh"},
        {"", "", "fr_FR@euro", "fr"},
    };
    // Each pass overwrites all four variables, so no row sees values from the row before or from
    // the machine running the test.
    for (const LanguageCase& c : cases) {
        ::setenv("LANGUAGE", c.language, 1);
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LC_MESSAGES", "", 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(bb::deviceLanguage(), c.expected) << c.language << "|" << c.lcAll << "|" << c.lang;
        EXPECT_EQ(bb::isChineseLanguage(), std::string(c.expected) == "zh");
    }
    // The last row left LANG at fr_FR@euro, so a Chinese answer here can come only from the
    // override.
    bb::setLanguageOverride("zh");
    EXPECT_TRUE(bb::isChineseLanguage());
    bb::setLanguageOverride("en");
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_FALSE(bb::isChineseLanguage());
    // An empty override hands the choice back to the environment, where LANG is now zh_CN.UTF-8.
    // It also keeps the override from reaching later tests.
    bb::setLanguageOverride("");
    EXPECT_TRUE(bb::isChineseLanguage());
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
}

}  // namespace
