#pragma once

class TfrmMain;

// Makes the form's components as its definition lays them out: bounds, captions, glyphs, the
// scroll bars' range and steps, and the tab order. Their handlers are the form's to bind.
void CreateFormComponents(TfrmMain& form);
