// Rendered frames to an MP4 or GIF file through the video writer.
#pragma once

#include <memory>
#include <string>

#include "frame_sink.h"

namespace mova::preview {

// Null with `error` set when the file cannot be made. Alpha is not kept:
// neither format the writer makes has it.
std::unique_ptr<FrameSink> OpenVideoSink(const std::string& path, int width, int height, double fps,
                                         std::string& error);

}  // namespace mova::preview
