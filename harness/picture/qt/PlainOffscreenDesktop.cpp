/*
 * Prepares the environment that a QApplication made later will read, and on destruction deletes
 * the runtime directory if one was made here.
 */
#include "PlainOffscreenDesktop.h"

#include <cstdlib>
#include <filesystem>

PlainOffscreenDesktop::PlainOffscreenDesktop()
{
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
        unsetenv(name);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("XDG_RUNTIME_DIR")) {
        // mkdtemp fills in the X's in place; if it fails, m_runtimeDir stays empty and the
        // destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "axes-qt-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_runtimeDir = pattern;
            setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
        }
    }
}

PlainOffscreenDesktop::~PlainOffscreenDesktop()
{
    if (m_runtimeDir.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_runtimeDir, ignored);
}
