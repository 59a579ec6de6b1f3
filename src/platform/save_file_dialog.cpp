#include "platform/save_file_dialog.h"

#include <QMessageBox>

#include "platform/viewer_dialogs.h"
#include "scene/window_host.h"

void SaveFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        if (const std::optional<QString> why = RefusalOf(files.first())) {
            NewMessageBox(this, *why, windowTitle(), kMessageBoxOk, {})->exec();
            return;
        }
    }
    QFileDialog::accept();
}
