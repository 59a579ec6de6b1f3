#include "export/output_format.h"

#include <cctype>

const char* ExtensionOf(OutputFormat format) {
    switch (format) {
        case OutputFormat::Svg:
            return "svg";
        case OutputFormat::Pdf:
            return "pdf";
        case OutputFormat::Png:
            break;
    }
    return "png";
}

std::optional<OutputFormat> FormatOfName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const OutputFormat format : {OutputFormat::Png, OutputFormat::Svg, OutputFormat::Pdf}) {
        if (extension == ExtensionOf(format)) {
            return format;
        }
    }
    return std::nullopt;
}

bool IsDxfName(const std::string& name) {
    std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : end) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".dxf";
}
