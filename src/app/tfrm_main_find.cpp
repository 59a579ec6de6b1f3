#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <limits>

#include "app/form_definition.h"
#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "qt_canvas/drawing_text.h"
#include "render/view_transform.h"

// Find: the texts of the drawing, placed symbols' included, as the window shows them, and the
// placements of a macro (#N). It searches the located figures kept since the load.

namespace {

constexpr int kFindWidth = 120;
constexpr int kFindHeight = 21;
// A text smaller than this on the screen is zoomed in on until it can be read.
constexpr int32_t kReadableTextPixels = 8;

}  // namespace

void TfrmMain::AddFindField() {
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Find"));
    txtFind->setPlaceholderText(QStringLiteral("Find text or #N"));
    txtFind->setGeometry(kFreeRowLeft, kFreeRowTop, kFindWidth, kFindHeight);
    txtFind->hide();
    txtFind->installEventFilter(this);
    connect(txtFind, &QLineEdit::textEdited, this,
            [this](const QString& text) { Run([this, text] { Find(text); }); });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { Run([this] { GoToFound(1); }); });
}

void TfrmMain::OpenFind() {
    txtFind->show();
    txtFind->raise();
    txtFind->setFocus();
    txtFind->selectAll();
    LayoutStatusRow();
}

void TfrmMain::CloseFind() {
    if (!txtFind->isVisible()) {
        ClearSelection();
        return;
    }
    txtFind->hide();
    found_.clear();
    LayoutStatusRow();
    ClearSelection();
}

bool TfrmMain::FindFieldKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Run([this] { CloseFind(); });
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        Run([this] { GoToFound(-1); });
        return true;
    }
    return false;
}

std::vector<std::size_t> TfrmMain::FindFigures(const QString& query) {
    std::vector<std::size_t> found;
    if (query.isEmpty()) {
        return found;
    }
    const DrawingFigures& figures = Figures();
    const auto all = figures.All();
    if (query.startsWith('#')) {
        bool number_ok = false;
        const int32_t number = query.mid(1).toInt(&number_ok);
        if (!number_ok) {
            return found;
        }
        // Each placement of the macro once, by its first figure.
        int32_t last = -1;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int32_t placement = all[i].placement;
            if (placement >= 0 && placement != last &&
                drawing.MacroCalls[static_cast<std::size_t>(placement)].number == number) {
                found.push_back(i);
                last = placement;
            }
        }
        return found;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shape& shape = all[i].shape;
        if (shape.figure == Figure::Text && !shape.text.empty() &&
            DrawingText(shape.text).contains(query, Qt::CaseInsensitive)) {
            found.push_back(i);
        }
    }
    return found;
}

void TfrmMain::Find(const QString& query) {
    if (txtFind->text() != query) {
        txtFind->setText(query);
    }
    found_ = FindFigures(query);
    found_at_ = -1;
    if (found_.empty()) {
        selection_.reset();
        Say(query.isEmpty() ? std::string() : "0 of 0");
        RedrawAll();
        return;
    }
    GoToFound(1);
}

void TfrmMain::GoToFound(int step) {
    if (found_.empty() || found_.back() >= Figures().All().size()) {
        return;
    }
    const int count = static_cast<int>(found_.size());
    found_at_ =
        found_at_ < 0 ? (step > 0 ? 0 : count - 1) : ((found_at_ + step) % count + count) % count;
    const std::size_t index = found_[static_cast<std::size_t>(found_at_)];
    const LocatedFigure& figure = Figures().All()[index];
    // Every match shows; the one gone to is the selection.
    selection_ = Selection{{index}, 0, QPoint(-1, -1), drawing.identity, found_};
    if (figure.shape.figure == Figure::Text) {
        for (int steps = 0; steps < 20; ++steps) {
            int32_t height = 0;
            try {
                height = ScaleExactly(5, view.Zoom);
            } catch (const DrawingRangeError&) {
                break;
            }
            if (height >= kReadableTextPixels) {
                break;
            }
            StepZoomOnly(true);
        }
    }
    const Shape& s = figure.shape;
    CentreOn(s.x1, s.y1, s.x1, s.y1);
    const std::string where = std::to_string(found_at_ + 1) + " of " + std::to_string(count);
    SaySelection();
    Say(where + "  " + StatusText().toStdString());
    RedrawAll();
}
