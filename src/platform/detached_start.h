#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;

// Starts a program with its arguments as the bytes they are (a file name need not be UTF-8) and
// never waits for it. False, with the reason, when it cannot be started.
bool StartDetached(const std::vector<std::string>& arguments, std::string& reason);

// The file's absolute name: a relative one from the current folder, so that a name starting
// with '-' is never read as an option.
std::string AbsoluteName(const std::string& path);

// Asks the desktop's opener (xdg-open) to open the file, without waiting for it; failed is told
// why when the opener cannot be started or exits with a failure. The opener's process belongs
// to owner.
void OpenOnDesktop(const std::string& absolute_path, QObject& owner,
                   const std::function<void(const std::string& why)>& failed);
