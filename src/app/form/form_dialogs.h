#pragma once

#include <QString>

class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;
class SaveFileDialog;

// The form's dialogs, made at their first use so that the window shows without waiting for
// them, and what they remember between uses: the open dialog its last file and filter, the print
// dialog the PDF name it suggested beside the drawing.
class FormDialogs {
  public:
    // The open dialog as Load shows it: its settings written anew at every use, then the last
    // file and filter chosen.
    QFileDialog& OpenDialog(QWidget& form, QFileDialog*& component) const;
    void Chosen(const QFileDialog& dialog);
    void Opened(const QString& file) { last_file_ = file; }

    // The print dialog, printing to a file offered, with a PDF of the drawing's own name beside
    // it suggested unless the user chose another.
    QPrintDialog& PrintDialog(QWidget& form, QPrintDialog*& component, QPrinter& printer,
                              const QString& drawing);

    // The Save as dialog: a file of any output format for the drawing, the file given selected
    // in it with the filter of its format; a name typed without an extension gets the chosen
    // filter's. Save as titles it, with the colours it saves in.
    SaveFileDialog& SaveAsDialog(QWidget& form, const QString& file);

  private:
    SaveFileDialog* save_as_ = nullptr;
    QString last_file_;
    QString last_filter_;
    QString suggested_pdf_;
};
