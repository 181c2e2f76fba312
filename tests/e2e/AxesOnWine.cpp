/*
 * Runs the Windows program under Wine by turning each request into a command inside one prefix
 * that is made on first use. startWine has to come before launchProgram, since it starts the X
 * server the prefix is built on and boots the prefix; registry values the program should find at
 * its start go in between. Colours and the window frame are read by running a probe program and
 * parsing the numbers it prints.
 */
#include "AxesOnWine.h"

#include <filesystem>
#include <sstream>

void AxesOnWine::SetUp()
{
    program = AXES_WINDOWS_PROGRAM;
    ASSERT_TRUE(std::filesystem::exists(program))
            << program << " is missing: build it first (cmake --preset windows && cmake --build "
            << "--preset windows)";
}

void AxesOnWine::TearDown()
{
    // Null when the test failed before launchProgram got as far as starting the program.
    if (axes)
        axes->kill();
    // The prefix was made from *server, so it goes before the base TearDown ends that server.
    m_wine.reset();
    AxesOnX::TearDown();
}

WinePrefix &AxesOnWine::wine()
{
    // The first call dereferences server, so startServer must have succeeded by then.
    if (!m_wine)
        m_wine = std::make_unique<WinePrefix>(*server);
    return *m_wine;
}

std::optional<Ending> AxesOnWine::runInPrefix(const std::vector<std::string> &arguments,
                                              std::chrono::milliseconds timeout,
                                              const std::vector<std::string> &unset)
{
    return wine().run(arguments, timeout, unset);
}

void AxesOnWine::startWine()
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const auto booted = runInPrefix({"wineboot", "-i"}, std::chrono::minutes(3));
    // An empty result means the timeout passed, so it is tested before the exit status is read.
    ASSERT_TRUE(booted && booted->exited && booted->exitCode == 0)
            << "wineboot: " << (booted ? booted->describe() : "still running after 3 minutes");
    const auto face = systemColour(COLOR_BTNFACE);
    ASSERT_TRUE(face) << "cannot ask Windows for the button face colour";
    formColour = *face;
}

void AxesOnWine::startOnWine()
{
    ASSERT_NO_FATAL_FAILURE(startWine());
    ASSERT_NO_FATAL_FAILURE(launchProgram());
}

void AxesOnWine::setRegistryValue(const std::string &key, const std::string &name,
                                  const std::string &type, const std::string &data)
{
    const auto added = runInPrefix({"reg", "add", key, "/v", name, "/t", type, "/d", data, "/f"},
                                   std::chrono::seconds(60));
    ASSERT_TRUE(added && added->exited && added->exitCode == 0)
            << "reg add " << key << " " << name << ": "
            << (added ? added->describe() : "still running");
}

void AxesOnWine::launchProgram()
{
    Subprocess::Options options = wine().command({program});
    // Read only here, so a test must fill programEnvironment before launching.
    for (const auto &[name, value] : programEnvironment)
        options.environment.set(name, value);
    axes = std::make_unique<Subprocess>(options);
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
}

std::optional<std::string> AxesOnWine::probe(const std::vector<std::string> &arguments)
{
    Subprocess::Options options = wine().command({AXES_WINE_PROBE});
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    Subprocess run(options);
    const auto ending = run.waitFor(std::chrono::seconds(60));
    if (!ending) {
        run.kill();
        return std::nullopt;
    }
    if (!ending->exited || ending->exitCode != 0)
        return std::nullopt;
    return run.standardOutput();
}

std::optional<QRgb> AxesOnWine::systemColour(int index)
{
    const auto answer = probe({"syscolor", std::to_string(index)});
    std::istringstream values(answer.value_or(""));
    int red = 0, green = 0, blue = 0;
    // A failed probe becomes empty text, so this one check covers it as well as output with too
    // few numbers.
    if (!(values >> red >> green >> blue))
        return std::nullopt;
    // qRgb sets the alpha byte to 255; the mask clears it, so 212 208 200 gives 0x00D4D0C8, not
    // 0xFFD4D0C8.
    return qRgb(red, green, blue) & 0xFFFFFFu;
}

std::optional<QRect> AxesOnWine::windowFrame()
{
    const auto answer = probe({"frame", Layout::WindowTitle});
    std::istringstream values(answer.value_or(""));
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!(values >> left >> top >> right >> bottom))
        return std::nullopt;
    // The probe's right and bottom are taken as one past the last pixel, while QRect's corner is
    // inclusive: left 10 and right 110 give a last column of 109 and a width of 100.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool AxesOnWine::endPrefix()
{
    return wine().end();
}

bool AxesOnWine::prefixQuiet(std::chrono::milliseconds timeout)
{
    return wine().quiet(timeout);
}
