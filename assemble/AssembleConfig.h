#pragma once

#include <string>
#include <vector>

// One buildable model, read from its dictionary file: the preview layout shown first and the
// layout of every building step, handed out one at a time.
//
// File format (a plist-style dictionary):
//   "preview_layer"  string   the preview layout file
//   "assemble_layer" array    the steps in playing order; each a dictionary with "name", the
//                             step's layout file. An element with no keys at all is skipped.
// Anything else in the file is ignored.
class AssembleConfig {
public:
    // Null when the file cannot be used (see init).
    static AssembleConfig* initConfig(const char* file);

    AssembleConfig() = default;
    virtual ~AssembleConfig() = default;

    // True when the model has a preview and at least one step. False for a missing, empty or
    // malformed file, a missing "preview_layer", a missing "assemble_layer" or one that is not
    // an array, a step that is not a dictionary, and a non-empty step without a "name".
    bool init(const char* file);

    bool hasMoreStep();
    const char* getNextStep();   // the next step's layout file, or null when none is left
    int getCurStepIndex();       // steps handed out so far (1-based number of the last one)

    virtual std::string getPreview() const;
    virtual void setPreview(std::string preview);
    virtual const std::vector<std::string>& getStep() const;
    virtual void setStep(std::vector<std::string> steps);

private:
    std::string m_preview;
    std::vector<std::string> m_steps;
    int m_curStepIndex = 0;
};
