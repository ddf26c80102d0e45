#pragma once

// What the preview and every step layer tell the assembly scene: "I am done, go on".
class AssembleDelegator {
public:
    virtual ~AssembleDelegator() = default;
    virtual void nextStep() = 0;
};
