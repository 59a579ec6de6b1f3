#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/side_windows/symbol_pictures.h"
#include "macro/macro_library.h"

class PathWatch;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

// A window beside the viewer that shows every macro of the library, each drawn in its cell at the
// library's one scale with its number and name, narrowed as you type a number or a name. Choosing
// one shows where the drawing places it; a double click or Enter opens its block in the editor. It
// reads the library again when its file changes.
class LibraryWindow : public QDialog {
    Q_OBJECT

  public:
    struct Actions {
        // The library now (read again when its file changed); null when it cannot be read.
        std::function<std::shared_ptr<const MacroLibrary>()> reading;
        // Highlights the placements of this macro in the drawing; how many there are.
        std::function<int(int32_t number)> show_uses;
        // Opens the block of this macro in the editor.
        std::function<void(int32_t number)> open;
    };
    LibraryWindow(QWidget& viewer, const std::string& library_file, Actions actions);

    // Reads the library again and draws its symbols anew.
    void Refresh();
    // The symbols shown, as "N Name", in the library's order of numbers; filtered ones left out.
    QStringList Shown() const;
    QString UsedText() const;

  private:
    void Filter(const QString& text);
    void Chosen();

    Actions actions_;
    QLineEdit* filter_;
    QListWidget* symbols_;
    QLabel* used_;
    QTimer* settle_;
    PathWatch* watch_;  // after settle_, which it starts
    std::shared_ptr<const MacroLibrary> shown_;
};
