#pragma once

#include "inputvideo/InputVideo.h"

#include <memory>

class InputVideoFactory {
public:
    /// The video object of that signal type for the input; null for a value that names none.
    static std::unique_ptr<InputVideo> CreateInputVideo(eInputVideoType type, Input* input);
};
