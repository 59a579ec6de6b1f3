#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>
#include <optional>

// A file dialog that chooses a file to write, and keeps the user in it when the file chosen may
// not be written: it says why in a box of its own, before Qt asks whether to replace the file.
class SaveFileDialog : public QFileDialog {
  public:
    // Why the file may not be written, in words for the user, or nothing when it may.
    using Refusal = std::function<std::optional<QString>(const QString& file)>;

    explicit SaveFileDialog(QWidget* parent) : QFileDialog(parent) {}

    void SetRefusal(Refusal refusal) { refusal_ = std::move(refusal); }
    std::optional<QString> RefusalOf(const QString& file) const {
        return refusal_ ? refusal_(file) : std::nullopt;
    }

  protected:
    void accept() override;

  private:
    Refusal refusal_;
};
