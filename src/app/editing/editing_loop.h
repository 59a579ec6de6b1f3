#pragma once

class TfrmMain;

// The windows beside the viewer that serve the editing loop, each made at its first use and
// following the drawing from then on.

// Shows the findings window and goes to the next finding (step 1) or the previous (-1).
void StepFinding(TfrmMain& form, int step);
// Shows the library window, made and drawn at its first use.
void ShowLibrary(TfrmMain& form);
// Opens the drawing after this one in its folder (step 1) or before it (-1), as Load does.
void OpenNeighbour(TfrmMain& form, int step);
// Puts the drawing area's picture on the clipboard as PNG and as SVG; paper: black on white.
void CopyPicture(TfrmMain& form, bool paper);
