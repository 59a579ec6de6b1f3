#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

// A window beside the viewer listing a comparison's changes, one a row in the words of the list
// ombrix-diff writes, the change gone to marked; a click on a row (or Enter on it) goes to that
// change in the viewer. It holds no comparison: the viewer hands it the rows and is told the row
// chosen.
void ShowChangeList(QWidget& viewer, const std::vector<std::string>& rows, int current,
                    const std::function<void(int)>& go_to);

// Once shown, the list follows the comparison: new rows when it is made again, and the change
// gone to marked (-1: none). Nothing while it was never shown.
void FollowChangeList(QWidget& viewer, const std::vector<std::string>& rows, int current);
// The change gone to, marked in the list once shown.
void MarkChangeRow(QWidget& viewer, int current);
// The comparison ended: the list empties and closes.
void CloseChangeList(QWidget& viewer);
