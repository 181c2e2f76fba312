// The window on a desktop with a dark colour scheme, set through qt6ct, the
// Qt platform theme of desktops without a Qt integration of their own, with
// one of the dark schemes it ships.
#include "AxesOnX.h"

#include "Contrast.h"

#include <QColor>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr char DarkScheme[] = "/usr/share/qt6ct/colors/darker.conf";

bool isDark(QRgb pixel)
{
    return luminance(pixel) < 0.1;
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
                return !picture.isNull()
                        && (picture.pixel(0, 0) & 0xFFFFFFu) == WindowFacts::Background;
            },
            Limits::Repaint))
            << "no picture drawn\n"
            << context();
    for (const WindowFacts::Axis &axis : WindowFacts::Axes) {
        EXPECT_GT(legiblePixels(picture, labelCellOf(axis)), 3)
                << "label " << axis.label << " cannot be read on the screen";
    }
}

} // namespace
