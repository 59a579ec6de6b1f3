#pragma once

#include <string>
#include <utility>

// How a comparison's list and top row name its two drawings, both in one way: each by its file
// name, with as many of its folders, from the nearest, as tell the two apart where the names are
// the same. Two names of one file name it alike.
std::pair<std::string, std::string> SideNames(const std::string& old_file,
                                              const std::string& new_file);
