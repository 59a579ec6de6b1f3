#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/side_windows/recent_files.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "platform/byte_arguments.h"
#include "platform/editor_command.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/drawing_text.h"
#include "scene/drawing_extent.h"
#include "window_fixture.h"

namespace {

using ::testing::Contains;

using WindowDesktopTest = WindowFixture;

TEST(DrawingText, Utf8WhereValidWindows1252Otherwise) {
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"plain", "plain"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         QString::fromUtf8("Grüße")},
        {"caf\xe9 \x80", QString::fromUtf8("café €")},
        {"\x93quoted\x94", QString::fromUtf8("“quoted”")},
        {std::string(253, 'a') + "\xc3\xa9", QString(253, 'a') + QString::fromUtf8("é")},
        // A character the 255-byte limit cut in two is dropped.
        {std::string(254, 'a') + "\xc3", QString(254, 'a')},
        {std::string(253, 'a') + "\xe2\x82", QString(253, 'a')},
        // A shorter text with such an end is no cut UTF-8 but Windows-1252.
        {"caf\xc3", QString::fromUtf8("cafÃ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingText(c.bytes), c.shown) << c.bytes;
    }
}

// A file name is whatever its owner chose: in a box it is shown as the characters it is, never
// read as markup that shows a picture from the working folder or a link a click would open.
TEST(MessageBoxes, ShowFileNamesAndReasonsAsPlainText) {
    const QString name = QStringLiteral("<img src=pic.png><a href=https://example.org>x</a>.obx");
    const QString reason = QStringLiteral("<b>no such file</b> <a href=file:///etc>here</a>");
    std::unique_ptr<QMessageBox> boxes[] = {
        NewMessageBox(nullptr, "Error in loading...", name, kMessageBoxOk, reason),
        NewMessageBox(nullptr, name, "Done.", kMessageBoxOkCancel, reason),
        NewErrorBox(nullptr, "Ombrix", name),
    };
    for (const auto& box : boxes) {
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        QStringList shown;
        for (const QLabel* label : labels) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
            EXPECT_FALSE(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
            shown << label->text();
        }
        EXPECT_TRUE(shown.contains(name) || box->windowTitle() == name);
    }
}

// The last ten drawings opened are in a menu (Ctrl+R, and a row of the context menu); one opened
// from it comes back at the view it was left at; the window's size is kept when it closes.
TEST_F(WindowDesktopTest, RecentDrawingsAndTheWindowsSizeAreRemembered) {
    const QString first = Drawing("first.obx", "LI 0 0 10 10\n");
    window_->OpenChosenFile(first);
    QTest::keyClick(window_->pbScreen, Qt::Key_Plus);
    QTest::keyClick(window_->pbScreen, Qt::Key_Right);
    const View left = window_->view;
    for (int i = 0; i < 11; ++i) {
        window_->OpenChosenFile(Drawing("other" + std::to_string(i) + ".obx", "LI 0 0 1 1\n"));
    }
    window_->OpenChosenFile(first);  // by name: the view stays as it is
    EXPECT_EQ(window_->view.Zoom, left.Zoom);
    window_->view.Zoom = 4.0f;
    window_->OpenChosenFile(Drawing("last.obx", "LI 0 0 1 1\n"));
    window_->scrLeftRight->setValue(0);

    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList rows;
    for (const QAction* row : menu->actions()) {
        rows << row->text();
    }
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], Drawing("last.obx", "LI 0 0 1 1\n"));
    EXPECT_EQ(rows[1], first);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->Caption(), "Ombrix: " + first.toStdString());
    EXPECT_EQ(window_->view.Zoom, 4.0f);  // as it was when first.obx was left last
    // ... and the view it had before is kept for it as well, once it is left again.
    window_->view = left;
    window_->OpenChosenFile(Drawing("again.obx", "LI 0 0 1 1\n"));
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions()[1]->text(), first);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->view.Zoom, left.Zoom);
    EXPECT_EQ(window_->view.ScrollX, left.ScrollX);
    EXPECT_EQ(window_->scrLeftRight->value(), left.ScrollX);
    EXPECT_EQ(window_->txtZoom->text().toFloat(), left.Zoom);
    // A name that is not UTF-8 is listed escaped and opens again by its bytes.
    const std::string odd = WriteFile("odd\xff.obx", "LI 0 0 1 1\n").string();
    window_->OpenFile(odd);
    window_->OpenChosenFile(first);
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[1]->text().endsWith(QStringLiteral("odd\\xff.obx")));
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->Caption(), "Ombrix: " + odd);

    window_->resize(640, 420);
    window_->close();
    TfrmMain next(TestDialogs(), (folder_ / "standard.mcr").string());
    next.findChild<RecentFiles*>()->RestoreSize();
    EXPECT_EQ(next.size(), QSize(640, 420));
}

}  // namespace
