#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/zoom_box.h"
#include "window_fixture.h"

// The zoom box: the factor as a person writes it while the view keeps it exact, and Enter in the
// box zooms and does nothing else.

namespace {

TEST(ZoomTextTest, FourSignificantDigitsWithoutFloatNoise) {
    const struct {
        double zoom;
        char separator;
        const char* text;
    } cases[] = {
        {4.0f / 1.5f, '.', "2.667"},  // 2.66666674613953 as the view holds it
        {4.52211904525757, '.', "4.522"},
        {0.296296298503876, '.', "0.2963"},
        {13.5, '.', "13.5"},
        {1.0, '.', "1"},
        {4.0f * 1.5f * 1.5f * 1.5f, '.', "13.5"},
        {999.96, '.', "1000"},   // rounding carries into another digit
        {9.99996, '.', "10"},    // and drops the zeros it leaves
        {1234.56, '.', "1235"},  // digits before the point are never dropped
        {123456.7, '.', "123457"},
        {1e6, '.', "1000000"},   // the most the view zooms in
        {1e-4f, '.', "0.0001"},  // the float just below 0.0001
        {0.000123456, '.', "0.0001235"},
        {2.5e-5, '.', "2.5E-5"},  // too small for plain digits: three significant digits
        {9.99e-7f, '.', "9.99E-7"},
        {1e-6, '.', "1E-6"},  // the least the view zooms out
        {2.0f / 3.0f, ',', "0,6667"},
        {9.99e-7f, ',', "9,99E-7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomText(c.zoom, c.separator), c.text) << c.zoom;
    }
}

using WindowZoomBoxTest = WindowFixture;

// The box shows the zoom rounded; the view keeps it exact, and Enter on what the box shows
// changes nothing.
TEST_F(WindowZoomBoxTest, ShowsTheZoomRoundedAndKeepsItExact) {
    QLineEdit& box = *window_->txtZoom;
    const struct {
        QPushButton* TfrmMain::*button;
        const char* text;
    } steps[] = {
        {&TfrmMain::btnZoomMinus, "2.667"},
        {&TfrmMain::btnZoomMinus, "1.778"},
        {&TfrmMain::btnZoomMinus, "1.185"},
        {&TfrmMain::btnZoomPlus, "1.778"},
    };
    for (const auto& step : steps) {
        QTest::mouseClick(window_.get()->*step.button, Qt::LeftButton);
        EXPECT_EQ(box.text(), step.text);
        const float zoom = window_->view.Zoom;
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(window_->view.Zoom, zoom) << step.text;  // not 1.778
        EXPECT_EQ(box.text(), step.text);
        EXPECT_TRUE(window_->pbScreen->hasFocus());
    }
    // Back in, the steps reach 4 and 6 as they would without the box.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(window_->btnZoomPlus, Qt::LeftButton);
    }
    EXPECT_EQ(window_->view.Zoom, 6.0f);
    EXPECT_EQ(box.text(), "6");

    // Home on drawings whose fitted zoom has many digits: a short text, near the zoom.
    for (const char* drawing : {"LI 0 0 113 41\n", "LI 0 0 17 3\n", "LI 0 0 1300 7\n"}) {
        window_->OpenFile(Drawing("home.obx", drawing).toStdString());
        QTest::keyClick(window_.get(), Qt::Key_Home);
        const double zoom = window_->view.Zoom;
        EXPECT_LE(box.text().size(), 6) << box.text().toStdString();
        EXPECT_NEAR(ReadZoom(box.text()).value_or(0.0), zoom, zoom * 5e-4) << drawing;
    }

    // The person's locale writes the point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
    QTest::mouseClick(window_->btnZoomMinus, Qt::LeftButton);
    EXPECT_EQ(box.text(), "2,667");
    QLocale::setDefault(QLocale::c());
}

// Enter in the box applies the factor typed and nothing else: the drawing's own Enter (open the
// selected line) is not reached, and the top row says nothing about a selection.
TEST_F(WindowZoomBoxTest, EnterInTheBoxZoomsAndDoesNothingElse) {
    QLineEdit& box = *window_->txtZoom;
    const auto type = [&box](const QString& text, Qt::Key end) {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, end);
    };
    for (const bool open : {false, true}) {
        if (open) {
            window_->OpenFile(Drawing("line.obx", "LI 0 0 10 0\n").toStdString());
        }
        const struct {
            const char* typed;
            Qt::Key end;
            float zoom;
        } cases[] = {
            {"2.5", Qt::Key_Return, 2.5f},
            {"3", Qt::Key_Enter, 3.0f},
            {"0.7", Qt::Key_Return, 0.7f},
        };
        for (const auto& c : cases) {
            const std::string said = window_->StatusText().toStdString();
            type(QString::fromLatin1(c.typed), c.end);
            EXPECT_EQ(window_->view.Zoom, c.zoom) << c.typed;
            EXPECT_EQ(box.text(), c.typed);
            EXPECT_EQ(window_->StatusText().toStdString(), said)
                << c.typed << (open ? " with a drawing" : "");
            EXPECT_TRUE(window_->pbScreen->hasFocus());
        }
    }
    // Enter on the drawing itself still says why it does nothing.
    QTest::keyClick(window_->pbScreen, Qt::Key_Return);
    EXPECT_EQ(window_->StatusText(), "nothing is selected: click a figure first");
}

}  // namespace
