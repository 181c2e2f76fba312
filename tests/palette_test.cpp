// The picture and the window under the desktop palettes users have: the
// labels stay legible on the white raster, the window follows the palette.
#include "AsForm1.h"
#include "Contrast.h"
#include "Image.h"
#include "MainForm.h"
#include "QtFacts.h"
#include "QtPeers.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct PaletteCase {
    const char *name;
    // The window and text colours of the palette; none for the default one.
    std::optional<QRgb> window;
    QRgb text = 0;
};

std::ostream &operator<<(std::ostream &out, const PaletteCase &palette)
{
    return out << palette.name;
}

QPalette paletteOf(const PaletteCase &palette)
{
    QPalette result = QApplication::palette();
    if (!palette.window)
        return result;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        result.setColor(role, *palette.window);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        result.setColor(role, palette.text);
    return result;
}

class PaletteTest : public testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        QApplication::setPalette(paletteOf(GetParam()));
        window.emplace(nullptr);
        window->form.Button2Click(&window->form);
    }
    void TearDown() override
    {
        window.reset();
        QApplication::setPalette(QPalette()); // back to the platform's own
    }

    TForm1 &form() { return window->form; }

    std::optional<AsForm1<TForm1>> window;
};

TEST_P(PaletteTest, EachLabelIsLegibleInkOnTheWhiteRaster)
{
    const QImage picture = BitmapOf(form().Image1);
    for (const WindowFacts::Axis &axis : WindowFacts::Axes) {
        EXPECT_GT(legiblePixels(picture, labelCellOf(axis)), 3)
                << "label " << axis.label << " cannot be read";
    }
}

// Palettes whose text reads well on white.
using ReadablePaletteTest = PaletteTest;

// Compared with the label drawn in the palette's colour given as a plain one,
// which no palette rule touches.
TEST_P(ReadablePaletteTest, LabelsKeepThePalettesTextColour)
{
    const QImage picture = BitmapOf(form().Image1);
    const QRgb text = QApplication::palette().color(QPalette::WindowText).rgb();
    for (const WindowFacts::Axis &axis : WindowFacts::Axes) {
        const QRect cell = labelCellOf(axis);
        TImage alone(nullptr);
        alone.SetBounds(0, 0, cell.width(), cell.height());
        alone.Canvas()->Font->Color = TColor(text & 0xFFFFFFu);
        alone.Canvas()->TextOut(0, 0, axis.label);
        EXPECT_EQ(picture.copy(cell), BitmapOf(&alone)) << "label " << axis.label;
    }
}

TEST_P(PaletteTest, WindowBackgroundFollowsThePalette)
{
    QWidget *widget = widgetOf(&form());
    const QImage shown = widget->grab().toImage();
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const QPoint bare : {QPoint(4, 4), QPoint(600, 300), QPoint(60, 400)})
        EXPECT_EQ(shown.pixelColor(bare), face) << "at " << bare.x() << "," << bare.y();
}

const PaletteCase lightDefault{"LightDefault", std::nullopt};
const PaletteCase darkGreyText{"DarkGreyText", qRgb(0xf0, 0xf0, 0xf0), qRgb(0x59, 0x59, 0x59)};

std::string caseName(const testing::TestParamInfo<PaletteCase> &row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(
        Palettes, PaletteTest,
        testing::Values(lightDefault,
                        PaletteCase{"Dark", qRgb(0x2b, 0x2b, 0x2b), qRgb(0xee, 0xee, 0xee)},
                        // 4.48 : 1 on white, just short of legible
                        PaletteCase{"MidGreyText", qRgb(0xf0, 0xf0, 0xf0), qRgb(0x77, 0x77, 0x77)},
                        darkGreyText), // 7 : 1 on white
        caseName);
INSTANTIATE_TEST_SUITE_P(Palettes, ReadablePaletteTest, testing::Values(lightDefault, darkGreyText),
                         caseName);

} // namespace
