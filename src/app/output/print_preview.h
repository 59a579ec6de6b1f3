#pragma once

#include <QPrinter>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "macro/drawing_figures.h"
#include "model/result.h"
#include "render/page_layout.h"

// The print preview (Ctrl+Shift+P): the drawing on pages of the printer's paper, fitted, to
// scale or tiled, as the export tool's --page lays them out, for the one function decides the
// pages of both. The paper and margins are the printer's; the placement, the colours and the
// orientation are chosen in the preview's tool bar. A page fitted to the drawing is turned to suit
// it (landscape for a wide drawing) until the user turns it. The choice is remembered from one use
// to the next.
struct PagePrinting {
    PagePlacement placement = PagePlacement::FitPage;
    double units_per_mm = 1.0;
    bool screen_colours = false;
    // The orientation the user turned the page to; none: a fitted page is turned to suit the
    // drawing, other pages keep the printer's.
    std::optional<QPageLayout::Orientation> orientation = std::nullopt;
};

// The choice last made, or the first one: fitted, black on white, turned to suit.
PagePrinting RememberedPagePrinting();
void RememberPagePrinting(const PagePrinting& choice);

// The page setup the printer's paper, orientation and margins give, with this choice.
PageSetup PageSetupOf(const QPrinter& printer, const PagePrinting& choice);

// The pages as printing lays them out: the printer's page setup, and for tiles margins wider by
// the room their crop marks and labels take, so that these too lie within what the printer prints
// (its margins are where it may print nothing).
PageSetup PrintedPageSetup(const QPrinter& printer, const PagePrinting& choice);

// The orientation the pages take: the user's; else, fitted, the one the drawing comes out larger
// on (portrait where both are alike); else the printer's.
QPageLayout::Orientation OrientationFor(const QPrinter& printer, const DrawingFigures& figures,
                                        const PagePrinting& choice);

// Prints the figures on the printer as the choice lays them out, titled; a Failure says why
// there is nothing to print. The printer is set to its paper's full page.
Status PrintPages(QPrinter& printer, const DrawingFigures& figures, const PagePrinting& choice,
                  const QString& title);

// Shows the preview of the drawing's figures, modal, over parent; printing from it prints them
// so. The pages are titled by the drawing's caption line, else by the file the window names.
void ShowPrintPreview(QWidget* parent, const DrawingFigures& figures, const Drawing& drawing,
                      const std::string& window_caption);
