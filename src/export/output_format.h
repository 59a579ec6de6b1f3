#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/result.h"

class MacroLibrary;
class PictureDevice;
struct Drawing;
struct PictureRequest;

// Every file format the tools and the window's Save as write, one row each in OutputFormats():
// ombrix-render's --format and output names, the Save as dialog's filters and the diff's overlay
// all read that table, so a new format is one row there and its writer.
enum class OutputFormat { Png, Svg, Pdf, Dxf };

// A file written from the figures themselves rather than painted: its bytes, and what it cannot
// hold as the drawing shows it, one sentence each.
struct FiguresDocument {
    std::string bytes;
    std::vector<std::string> warnings;
};

// The writer of a painted format: the device the canvas paints the picture on.
using PictureWriter = std::unique_ptr<PictureDevice> (*)(const PictureRequest& request);
// The writer of a format of figures: the drawing's file whose placements come from library (none:
// they draw nothing), in drawing units or at units_per_mm drawing units to the millimetre.
using FiguresWriter = Result<FiguresDocument> (*)(const Drawing& drawing,
                                                  const MacroLibrary* library,
                                                  std::optional<double> units_per_mm);

struct OutputFormatRow {
    OutputFormat format;
    std::string_view name;                     // --format's value: "png"
    std::string_view title;                    // what messages call it: "PNG"
    std::vector<std::string_view> extensions;  // the first is the one a new file gets: "png"
    std::string_view description;              // the dialog's filter names it: "PNG image"
    // Exactly one of the two: a picture painted by the Qt canvas, or the figures written
    // (macros kept as blocks), with no picture at all.
    PictureWriter paint = nullptr;
    FiguresWriter write = nullptr;

    bool Painted() const { return paint != nullptr; }
};

// In the order the dialog and the messages list them.
std::span<const OutputFormatRow> OutputFormats();
const OutputFormatRow& RowOf(OutputFormat format);

// No picture is made larger than this on a side.
inline constexpr int kMaxPictureSide = 16384;

// The extension a new file of the format gets: "png", "svg", "pdf" or "dxf".
std::string_view ExtensionOf(OutputFormat format);
// The format an output file name asks for by its extension, whatever its case.
std::optional<OutputFormat> FormatOfName(const std::string& name);
// The format --format names, by its name or an extension, whatever its case.
std::optional<OutputFormat> FormatCalled(std::string_view name);
// A Save as dialog's filter of the format, "PNG image (*.png)", and the format of one.
std::string DialogFilter(const OutputFormatRow& row);
std::optional<OutputFormat> FormatOfFilter(std::string_view filter);

// The formats as a sentence lists them: "png, svg, pdf or dxf", ".png, .svg, .pdf or .dxf", or
// "PNG, SVG, PDF or DXF"; only the painted ones, or only the written ones, where asked.
enum class FormatWord { Name, Extension, Title };
enum class FormatsListed { All, Painted, Written };
std::string ListOfFormats(FormatWord word, FormatsListed which = FormatsListed::All);
