#include "app/review/side_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The path's parts from the file name up, each folder one part, the root an empty one; as
// absolute, so that a name given relative to the working folder still names its folders.
std::vector<std::string> PartsUpward(const std::string& file) {
    std::error_code failed;
    std::filesystem::path path = std::filesystem::absolute(file, failed);
    if (failed) {
        path = file;
    }
    std::vector<std::string> parts;
    for (const std::filesystem::path& part : path.lexically_normal()) {
        if (part == "/") {
            parts.emplace_back();  // joined, the root begins the name with a slash
        } else if (!part.empty()) {
            parts.push_back(part.string());
        }
    }
    return {parts.rbegin(), parts.rend()};
}

// The last count parts, as a path.
std::string Joined(const std::vector<std::string>& upward, std::size_t count) {
    std::string name;
    for (std::size_t k = std::min(count, upward.size()); k-- > 0;) {
        name.append(upward[k]);
        if (k > 0) {
            name.append("/");
        }
    }
    return name;
}

}  // namespace

std::pair<std::string, std::string> SideNames(const std::string& old_file,
                                              const std::string& new_file) {
    const std::vector<std::string> old_parts = PartsUpward(old_file);
    const std::vector<std::string> new_parts = PartsUpward(new_file);
    const std::size_t most = std::max(old_parts.size(), new_parts.size());
    for (std::size_t count = 1; count <= most; ++count) {
        const std::string old_name = Joined(old_parts, count);
        const std::string new_name = Joined(new_parts, count);
        if (old_name != new_name) {
            return {old_name, new_name};
        }
    }
    const std::string name = Joined(new_parts, 1);
    return {name, name};
}
