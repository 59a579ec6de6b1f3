#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/output_format.h"
#include "model/result.h"
#include "render/page_layout.h"
#include "render/view_transform.h"

struct RenderOptions {
    std::vector<std::string> drawings;  // "-" is standard input
    bool trace = false;
    std::string output;                  // -o: a file, or "-" for standard output
    std::string output_folder;           // -O: one file per drawing in it
    std::optional<OutputFormat> format;  // --format, else the output's extension, else PNG
    std::string zoom_steps;
    std::optional<float> scale;
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
    int width = kDrawingAreaWidth;
    int height = kDrawingAreaHeight;
    bool fit = false;
    int fit_width = 0;   // --width: the fitted picture at most this wide; 0: no bound
    int fit_height = 0;  // --height
    int margin = 8;
    double pixel_ratio = 1.0;  // --device-pixel-ratio
    bool paper = false;
    bool printing = false;
    std::string library_file;
    bool pages = false;  // --page: PDF pages of a paper size, placed by page_setup
    PageSetup page_setup;
    bool screen_colours = false;  // pages as the screen shows the drawing, not black on white
    std::optional<double> dxf_units_per_mm;  // --units-per-mm: the DXF in millimetres
    bool library_sheet = false;  // every macro of the library in a grid, instead of drawings
    bool quiet = false;
    bool help = false;
    bool version = false;

    bool WritesPictures() const { return !output.empty() || !output_folder.empty(); }
    // The figures themselves for CAD (a DXF), in drawing units, instead of a picture.
    bool WritesFigures() const { return format && !RowOf(*format).Painted(); }
    // The zoom is chosen so that the drawing fits the box.
    bool FitsBox() const { return fit_width > 0 || fit_height > 0; }
};

const std::string& RenderUsage();
extern const char* const kRenderVersion;

// The options, or the Failure that names the first problem with them.
Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args);
