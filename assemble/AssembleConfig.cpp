/*
 * Reads a model's dictionary into a preview name and an ordered list of step layouts, then serves
 * the steps through a cursor that only moves forward. init checks the whole file before it stores
 * anything, so a failed call leaves the earlier preview and steps as they were.
 */
#include "assemble/AssembleConfig.h"

#include "engine/core/Log.h"
#include "engine/core/ValueMapReads.h"
#include "engine/resources/FileUtils.h"

// The caller owns the returned object and has to delete it.
AssembleConfig* AssembleConfig::initConfig(const char* file) {
    auto* config = new AssembleConfig();
    if (config->init(file)) return config;
    delete config;
    return nullptr;
}

bool AssembleConfig::init(const char* file) {
    if (!file) return false;
    bb::ValueMap model = bb::FileUtils::getInstance()->getValueMapFromFile(file);
    if (model.empty()) {
        bb::log("assemble: model file %s is missing, empty or unreadable", file);
        return false;
    }
    const std::string preview = bb::readString(model, "preview_layer");
    if (preview.empty()) {
        bb::log("assemble: model file %s names no preview_layer", file);
        return false;
    }
    std::vector<std::string> stepList;
    bool toldNotADictionary = false;
    for (const bb::Value& entry : bb::readArray(model, "assemble_layer")) {
        // Each element is read as a dictionary: anything else reads as an empty one, which
        // makes no step. One line per file is enough to find the slip.
        if (entry.getType() != bb::Value::Type::Map) {
            if (!toldNotADictionary) bb::log("assemble: model file %s has a step that is not a dictionary", file);
            toldNotADictionary = true;
            // Skipped without failing the file: an array of a string, an empty dictionary and one
            // named "a" gives the single step "a".
            continue;
        }
        const bb::ValueMap& step = entry.asValueMap();
        if (step.empty()) continue;   // an empty entry makes no step
        const std::string name = bb::readString(step, "name");
        if (name.empty()) {
            bb::log("assemble: model file %s has a step without a name", file);
            return false;
        }
        stepList.push_back(name);
    }
    // Also reached when every element was skipped above.
    if (stepList.empty()) {
        bb::log("assemble: model file %s has no steps (no assemble_layer array, or only empty entries)", file);
        return false;
    }
    setPreview(preview);
    setStep(std::move(stepList));
    return true;
}

bool AssembleConfig::hasMoreStep() { return m_curStepIndex < static_cast<int>(m_steps.size()); }

// With two steps the calls give the first, the second, then null, and the index stays at 2. The
// pointer refers to the string inside m_steps, so it must not be used after setStep or a later
// successful init replaces the list.
const char* AssembleConfig::getNextStep() {
    if (!hasMoreStep()) return nullptr;
    return m_steps[m_curStepIndex++].c_str();
}

int AssembleConfig::getCurStepIndex() { return m_curStepIndex; }

std::string AssembleConfig::getPreview() const { return m_preview; }

void AssembleConfig::setPreview(std::string preview) { m_preview = std::move(preview); }

const std::vector<std::string>& AssembleConfig::getStep() const { return m_steps; }

void AssembleConfig::setStep(std::vector<std::string> steps) { m_steps = std::move(steps); }
