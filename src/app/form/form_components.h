#pragma once

#include <functional>

class QObject;
class TfrmMain;

// Makes the form's components as its definition lays them out: bounds, captions, glyphs, the
// scroll bars' range and steps, and the tab order. Their handlers are the form's to bind.
void CreateFormComponents(TfrmMain& form);
// Names and describes every component for screen readers.
void NameForScreenReaders(TfrmMain& form);
// Binds each component's handler as the definition names it: a button's click, a scroll bar's
// change of position (never an arrow at its end). dispatch runs the handler for its sender.
void BindFormHandlers(TfrmMain& form,
                      const std::function<void(void (TfrmMain::*)(QObject*), QObject*)>& dispatch);
