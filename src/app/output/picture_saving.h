#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "export/output_format.h"
#include "macro/drawing_figures.h"
#include "render/view_transform.h"

class SaveFileDialog;
class ViewerDialogs;

// Save as and Save: the whole drawing as a picture file in any painted output format (PNG, SVG,
// PDF), fitted as the export tool's --fit draws it at the window's zoom (ombrix-render --fit
// --scale ZOOM), in the screen's colours (black on white as --paper draws it), an SVG or PDF
// titled as the tools title theirs. Save as asks for the file, its format by its extension or else
// by the filter chosen; Save writes that file again in that format, with the drawing as it is then,
// until another drawing is opened. Neither ever writes a drawing or a macro library
// (RefusedSaveTarget): Save as refuses one in its dialog, which stays open. Neither writes anything
// but a regular file: a pipe would hold the window until something read it. A format written from
// the figures (a name ending in .dxf, or the DXF filter) saves the drawing for CAD programs
// instead, as ombrix-render -o FILE.dxf does. Each tells in the top row what was written, or why
// nothing was (the file then is as it was).
class PictureSaving {
  public:
    // What is saved: the figures as the window holds them, at its view, and the files it read.
    struct Source {
        const DrawingFigures& figures;
        const View& view;
        const std::string& drawing;  // the drawing's file, its bytes
        const std::string& library;  // the macro library's
        const Drawing& model;        // what the file holds: for DXF, macros stay blocks
        bool paper = false;          // the screen shows it black on white
    };

    // save_as_dialog: the window's Save as dialog with that file suggested; tell: says in the
    // window what was written, or why nothing was.
    PictureSaving(ViewerDialogs& dialogs,
                  std::function<SaveFileDialog&(const QString& file)> save_as_dialog,
                  std::function<void(const std::string& message)> tell);

    // A cancelled dialog changes nothing and says nothing.
    void SaveAs(const Source& source);
    void Save(const Source& source);
    // Whether there is a Save as of this drawing to save again: another drawing opened since
    // writes over no picture of the one before.
    bool HasTargetFor(const std::string& drawing) const {
        return target_ && target_->drawing == drawing;
    }

  private:
    struct Target {
        std::string path;
        OutputFormat format;
        std::string drawing;  // whose picture it is
    };
    // True when the file was written; say says so, or why not.
    bool Write(const Source& source, const Target& target) const;
    bool WriteFigures(const Source& source, const Target& target) const;

    ViewerDialogs& dialogs_;
    std::function<SaveFileDialog&(const QString&)> save_as_dialog_;
    std::function<void(const std::string&)> tell_;
    std::optional<Target> target_;
};
