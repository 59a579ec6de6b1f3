#include "export/output_format.h"

#include <algorithm>
#include <cctype>

#include "export/dxf_drawing.h"
#include "export/picture_devices.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool Listed(const OutputFormatRow& row, FormatsListed which) {
    return which == FormatsListed::All || (which == FormatsListed::Painted) == row.Painted();
}

}  // namespace

std::span<const OutputFormatRow> OutputFormats() {
    static const std::vector<OutputFormatRow> rows = {
        {OutputFormat::Png, "png", "PNG", {"png"}, "PNG image", PngDevice, nullptr},
        {OutputFormat::Svg, "svg", "SVG", {"svg"}, "SVG drawing", SvgDevice, nullptr},
        {OutputFormat::Pdf, "pdf", "PDF", {"pdf"}, "PDF document", PdfDevice, nullptr},
        {OutputFormat::Dxf, "dxf", "DXF", {"dxf"}, "DXF drawing for CAD", nullptr, DxfOfDrawing},
    };
    return rows;
}

const OutputFormatRow& RowOf(OutputFormat format) {
    const std::span<const OutputFormatRow> rows = OutputFormats();
    const auto row = std::ranges::find(rows, format, &OutputFormatRow::format);
    return row != rows.end() ? *row : rows.front();
}

std::string_view ExtensionOf(OutputFormat format) {
    return RowOf(format).extensions.front();
}

std::optional<OutputFormat> FormatOfName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    const std::string extension = Lower(std::string_view(name).substr(dot + 1));
    for (const OutputFormatRow& row : OutputFormats()) {
        if (std::ranges::find(row.extensions, extension) != row.extensions.end()) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::optional<OutputFormat> FormatCalled(std::string_view name) {
    const std::string called = Lower(name);
    for (const OutputFormatRow& row : OutputFormats()) {
        if (called == row.name ||
            std::ranges::find(row.extensions, called) != row.extensions.end()) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::string DialogFilter(const OutputFormatRow& row) {
    std::string filter = std::string(row.description) + " (";
    for (const std::string_view extension : row.extensions) {
        filter.append(filter.back() == '(' ? "*." : " *.").append(extension);
    }
    return filter + ")";
}

std::optional<OutputFormat> FormatOfFilter(std::string_view filter) {
    for (const OutputFormatRow& row : OutputFormats()) {
        if (filter == DialogFilter(row)) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::string ListOfFormats(FormatWord word, FormatsListed which) {
    std::vector<std::string> words;
    for (const OutputFormatRow& row : OutputFormats()) {
        if (Listed(row, which)) {
            words.push_back(word == FormatWord::Name ? std::string(row.name)
                            : word == FormatWord::Title
                                ? std::string(row.title)
                                : "." + std::string(row.extensions.front()));
        }
    }
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return list;
}
