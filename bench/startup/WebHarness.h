#pragma once

#include "Measurement.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Loads pages in headless Chromium, each run cold in a browser and on a
// static server of its own (web/run.py, one run a call), and times from the
// browser's frames how soon the window shows and how soon a click on the
// draw button shows the axes; adds what the page loads, after gzip -9, and
// its WebAssembly memory.
class WebHarness : public Harness
{
public:
    // Each page's folder is copied first, so that a build during the
    // measurement changes nothing measured.
    WebHarness(const std::vector<std::string> &pages, bool verbose);
    ~WebHarness() override;
    WebHarness(const WebHarness &) = delete;
    WebHarness &operator=(const WebHarness &) = delete;

    std::vector<Metric> metrics() const override;
    std::optional<Sample> run(const std::string &page) override;
    std::string setting() const override;
    std::string software() const override { return m_browser; }
    void printNotes() const override;
    void printAppendix() const override;

private:
    std::filesystem::path m_folder; // the copies, and each run's browser profile
    std::map<std::string, std::filesystem::path> m_copies;
    // Per page, the last run's "NAME BYTES GZIP_BYTES" of each file loaded.
    std::map<std::string, std::vector<std::string>> m_files;
    std::string m_browser;
    double m_backlog = 0;
    bool m_verbose;
};
