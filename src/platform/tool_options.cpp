#include "platform/tool_options.h"

std::string UsageLines(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows,
                       std::size_t column) {
    std::string text;
    for (const auto& [left, usage] : rows) {
        std::string line = left.empty() ? std::string() : "  " + left;
        for (std::size_t i = 0; i < usage.size(); ++i) {
            if (i > 0 || !line.empty()) {
                // A name that reaches its column keeps two spaces before its text.
                line.append(line.size() < column ? column - line.size() : 2, ' ');
            }
            text.append(line).append(usage[i]).append("\n");
            line.clear();
        }
        if (usage.empty()) {
            text.append(line).append("\n");
        }
    }
    return text;
}
