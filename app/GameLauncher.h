#pragma once

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/RunnerScript.h"
#include "app/TouchRecorder.h"

namespace bb {
class PacedClock;
class View;
class SdlView;
}  // namespace bb


// Puts the process together from the command line: files, settings, sound, the host, the view;
// then launches the application object and runs the window loop or the headless script.
class LiveReload;

class GameLauncher {
public:
    explicit GameLauncher(CommandLine commandLine);
    ~GameLauncher();

    // The process exit code: 0 done, 1 a script line or the window failed, 2 bad input.
    int run();

private:
    bool loadScript();
    bool configureFiles(std::string& error);
    bool openRecording();
    void configureServices();
    void configureSeedClock();
    bool makeInitialView(std::string& error);
    int windowFailed();   // says why there is no window; the exit code
    bb::View* createWindow(const std::string& title, int width, int height, const SurfaceAttributes& surface);
    bool startWatching(std::string& error);   // --watch
    int runWindow();
    int runHeadless();
    void shutdown();

    CommandLine m_line;
    std::unique_ptr<bb::View> m_view;
    std::unique_ptr<AppDelegate> m_app;
    RunnerScript m_script;
    std::unique_ptr<TouchRecorder> m_recorder;   // --record
    std::unique_ptr<bb::PacedClock> m_pacedClock;   // a recorded window run's frames
#if !defined(__EMSCRIPTEN__)
    std::unique_ptr<LiveReload> m_reload;   // --watch
#endif
};
