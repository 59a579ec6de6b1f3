#pragma once

// Qt's messages as the tool's own lines on standard error, "program: message", escaped as every
// other line: only warnings and worse, without Qt's note about a missing runtime folder, which
// says nothing to a user, and without its out-of-memory line for a picture, which the picture
// says itself in the tool's words.
void SayQtMessagesAs(const char* program);
