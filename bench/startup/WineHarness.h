#pragma once

#include "XHarness.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class WarmPrefix;

// Runs Windows programs under Wine on the X harness's server, all in one
// Wine prefix made for the measurement, and adds the wineserver's CPU time
// and the programs' stripped sizes to the report.
class WineHarness : public XHarness
{
public:
    // Without face, the prefix's COLOR_BTNFACE; throws if neither is known
    // or the prefix cannot be made. shipped: the programs whose stripped
    // size the report gives.
    WineHarness(std::optional<unsigned> face, bool verbose, const std::string &desktopHolder,
                std::vector<std::string> shipped);
    ~WineHarness() override;

    std::vector<Metric> metrics() const override;
    std::string software() const override;
    void printNotes() const override;
    void printAppendix() const override;
    // The programs' sizes stripped, as shipped.
    std::vector<Fact> facts() const override;

protected:
    Launch launch(const std::string &path) const override;
    double serverCpuMs() const override;

private:
    std::unique_ptr<WarmPrefix> m_prefix;
    std::vector<std::string> m_shipped;
};
