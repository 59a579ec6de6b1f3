#pragma once

#include <optional>
#include <string>

// The picture formats the tools and the window's Save as write.
enum class OutputFormat { Png, Svg, Pdf };

// No picture is made larger than this on a side.
inline constexpr int kMaxPictureSide = 16384;

// "png", "svg" or "pdf".
const char* ExtensionOf(OutputFormat format);
// The format an output file name asks for by its extension.
std::optional<OutputFormat> FormatOfName(const std::string& name);
// Whether a file's name asks for a DXF file, the drawing for CAD rather than a picture.
bool IsDxfName(const std::string& name);
