#include "platform/viewer_dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>

#include "platform/save_file_dialog.h"
#include "qt_canvas/drawing_text.h"
#include "scene/window_host.h"

void ShowStandardError(ViewerDialogs& dialogs, QWidget* parent, const std::exception& error) {
    dialogs.ShowError(parent, QString::fromLatin1(kApplicationTitle), ShownOnScreen(error.what()));
}

std::optional<QString> QtViewerDialogs::ChooseFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<QString> QtViewerDialogs::ChooseFileToSave(SaveFileDialog& dialog) {
    return ChooseFile(dialog);
}

bool QtViewerDialogs::ConfirmPrint(QPrintDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void ShowAsPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // The informative text has a label of its own, which would read markup and open links.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(
            label->textInteractionFlags() &
            ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }
}

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const QString& text,
                                           const QString& caption, int flags,
                                           const QString& informative) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box->setInformativeText(informative);
    if (flags == kMessageBoxOkCancel) {
        box->addButton(QMessageBox::Cancel);
    }
    box->setDefaultButton(QMessageBox::Ok);
    ShowAsPlainText(*box);
    return box;
}

std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& title,
                                         const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, message, QMessageBox::Ok,
                                             parent);
    ShowAsPlainText(*box);
    return box;
}

int QtViewerDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                int flags, const QString& informative) {
    return NewMessageBox(parent, text, caption, flags, informative)->exec() == QMessageBox::Ok
               ? kAnswerOk
               : kAnswerCancel;
}

void QtViewerDialogs::ShowError(QWidget* parent, const QString& title, const QString& message) {
    NewErrorBox(parent, title, message)->exec();
}
