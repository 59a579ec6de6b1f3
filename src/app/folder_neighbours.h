#pragma once

#include <string>

// The drawing before or after this one in its folder: the folder's *.obx files in name order,
// numbers by their value ("b2" before "b10"), as a file manager lists them; other files are passed
// over. Empty, with why in words, when there is none that way (no wrapping round: the end of the
// folder is said, not passed).
std::string NeighbourDrawing(const std::string& file, int step, std::string& why);
