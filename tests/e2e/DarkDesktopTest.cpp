// The window on a desktop with a dark colour scheme, set through qt6ct, the
// Qt platform theme of desktops without a Qt integration of their own, with
// one of the dark schemes it ships.
#include "AxesOnX.h"

#include "Contrast.h"
#include "Image.h"

#include <QColor>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr char DarkScheme[] = "/usr/share/qt6ct/colors/darker.conf";

bool isDark(QRgb pixel)
{
    return luminance(pixel) < 0.1;
}

struct Label {
    const char *text;
    QPoint topLeft; // in the image area
};
const std::array<Label, 3> labels = {{{"x", {192, 92}}, {"y", {128, 138}}, {"z", {128, 92}}}};

// A label's text cell in the image area, measured in the program's font.
QRect cellOf(const Label &label)
{
    TImage measure(nullptr);
    measure.SetBounds(0, 0, 1, 1);
    const TCanvas *canvas = measure.Canvas();
    return {label.topLeft, QSize(canvas->TextWidth(label.text), canvas->TextHeight())};
}

class DarkDesktop : public AxesOnX
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(DarkScheme))
                << DarkScheme << " is missing: install qt6ct";
        std::string pattern
                = (std::filesystem::temp_directory_path() / "axes-dark-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_config = pattern;
        std::filesystem::create_directories(m_config / "qt6ct");
        std::ofstream(m_config / "qt6ct" / "qt6ct.conf")
                << "[Appearance]\n"
                << "custom_palette=true\n"
                << "color_scheme_path=" << DarkScheme << "\nstyle=Fusion\n";
        programEnvironment
                = {{"QT_QPA_PLATFORMTHEME", "qt6ct"}, {"XDG_CONFIG_HOME", m_config.string()}};
    }
    void TearDown() override
    {
        AxesOnX::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_config, ignored);
    }

    // Waits until the window shows more than one colour, as it does once
    // painted (before, it is all black); returns its background then.
    QRgb waitForPaintedBackground()
    {
        QImage client;
        pollUntil(
                [&] {
                    client = grabClient(Layout::ClientArea);
                    return (!client.isNull() && !uniformColour(client)) || !axes->running();
                },
                Limits::Repaint, std::chrono::milliseconds(20));
        return client.isNull() ? 0 : client.pixel(8, 8);
    }

private:
    std::filesystem::path m_config;
};

TEST_F(DarkDesktop, WindowAndButtonsFollowTheDarkScheme)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QRgb background = waitForPaintedBackground();
    EXPECT_TRUE(isDark(background)) << "the window's background is " << colourName(background)
                                    << ": the dark scheme did not take effect\n"
                                    << context();
    for (const QRect button : {Layout::DrawButton, Layout::ExitButton}) {
        const QImage face = grabClient(button);
        int dark = 0;
        for (int row = 0; row < face.height(); ++row)
            for (int column = 0; column < face.width(); ++column)
                dark += isDark(face.pixel(column, row));
        EXPECT_GT(dark, face.width() * face.height() / 2)
                << "the button at " << button.x() << "," << button.y() << " is not dark";
    }
}

TEST_F(DarkDesktop, LabelsAreDarkInkOnTheWhiteRaster)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(isDark(waitForPaintedBackground())) << "the dark scheme did not take effect\n"
                                                    << context();
    clickOn(Layout::DrawButton);

    // The raster is drawn once its corner, the form's dark background before, is white.
    QImage picture;
    ASSERT_TRUE(pollUntil(
            [&] {
                picture = grabClient(Layout::ImageArea);
                return !picture.isNull() && picture.pixel(0, 0) == qRgb(255, 255, 255);
            },
            Limits::Repaint))
            << "no picture drawn\n"
            << context();
    for (const Label &label : labels) {
        EXPECT_GT(legiblePixels(picture, cellOf(label)), 3)
                << "label " << label.text << " cannot be read on the screen";
    }
}

} // namespace
