#pragma once

#include <QString>
#include <string_view>

// A drawing's text bytes as characters: UTF-8 where they are valid UTF-8, Windows-1252
// otherwise, alike on the screen, on paper and in the caption. A text of the full 255 bytes
// whose last character the limit cut in two loses that character.
QString DrawingText(std::string_view bytes);

// Names and messages as the window shows them (the top row, its tooltip, the clipboard, every
// box): by the terminal's rule, so that no byte of a name is lost and nothing in it can reorder,
// break or hide what is said.
QString ShownOnScreen(std::string_view bytes);
// The same for a text of several lines, as a box's details are: each line by that rule.
QString ShownLines(std::string_view bytes);
// A drawing's or a library's text as the window says it: its characters as the picture draws
// them, by that same rule.
QString ShownDrawingText(std::string_view bytes);

// A window's title that shows as the characters it is: Qt takes "[*]" in a title for the mark of
// unsaved changes and leaves it out.
QString LiteralWindowTitle(const QString& title);

// A tooltip that shows the text as the characters it is. Qt reads a tooltip as markup whenever it
// merely looks like markup, and markup can spoof a heading, make a link or load any file as an
// image; such a text is escaped, its blanks and line breaks kept, on lines of its own as a plain
// tooltip shows them.
QString PlainToolTip(const QString& text);
