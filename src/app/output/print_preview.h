#pragma once

#include <QPrinter>
#include <QString>
#include <QWidget>

#include <string>

#include "macro/drawing_figures.h"
#include "model/result.h"
#include "render/page_layout.h"

// The print preview (Ctrl+Shift+P): the drawing on pages of the printer's paper, fitted, to
// scale or tiled, as the export tool's --page lays them out, for the one function decides the
// pages of both. The paper, orientation and margins are the printer's; the placement and the
// colours are chosen in the preview's tool bar. The choice is remembered from one use to the next.
struct PagePrinting {
    PagePlacement placement = PagePlacement::FitPage;
    double units_per_mm = 1.0;
    bool screen_colours = false;
};

// The choice last made, or the first one: fitted, black on white.
PagePrinting RememberedPagePrinting();
void RememberPagePrinting(const PagePrinting& choice);

// The page setup the printer's paper, orientation and margins give, with this choice.
PageSetup PageSetupOf(const QPrinter& printer, const PagePrinting& choice);

// Prints the figures on the printer as the choice lays them out, titled; a Failure says why
// there is nothing to print. The printer is set to its paper's full page.
Status PrintPages(QPrinter& printer, const DrawingFigures& figures, const PagePrinting& choice,
                  const QString& title);

// Shows the preview of the drawing's figures, modal, over parent; printing from it prints them
// so. The pages are titled by the drawing's caption line, else by the file the window names.
void ShowPrintPreview(QWidget* parent, const DrawingFigures& figures, const Drawing& drawing,
                      const std::string& window_caption);
