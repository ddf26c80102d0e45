#pragma once
// Command line of layout-preview (see main.cpp).
#include <string>

struct PreviewOptions {
    std::string layout;          // a bare name ("scene_home.csb") or a path
    std::string animation;       // empty: the layout as built, no animation
    float time = 0;              // seconds into the animation
    bool loop = false;           // play the animation looping (times past its end wrap)
    std::string output = "preview.png";
    int width = 1024, height = 768;   // pixels
    std::string resources;       // the runtime tree; empty: ../Resources next to the program
    std::string background;      // a picture drawn behind the layout, centred
    bool list = false;           // print the animations and their lengths instead
    bool help = false;           // print the usage and end

    // False with `error` set when the command line is not understood.
    bool parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
