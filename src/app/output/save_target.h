#pragma once

#include <optional>
#include <string>

// Why a picture may not be saved to this file, in words that name it by its name, or nothing
// when it may: a picture never replaces what pictures are made of. That is the drawing on show
// and the macro library by any name, any other drawing or macro library (a file whose first
// lines read as one, whatever its name), and a name with a drawing's or a library's extension
// (.obx, .mcr), which would be opened as one.
std::optional<std::string> RefusedSaveTarget(const std::string& path, const std::string& drawing,
                                             const std::string& library);
