// The draw request and the matrix product, with the draw request also given
// as a ratio to the cheapest way to clear the same bitmap: one white fill.
#include "AsForm1.h"
#include "Axes.h"
#include "ImageForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>

namespace {

void BM_MulVectorMatrix(benchmark::State &state)
{
    TVector v = AxisX;
    TMatrix m = IdentityMatrix;
    m[3] = {0.25, 0.5, 0.75, 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        MulVectorMatrix(v, m, v);
        benchmark::DoNotOptimize(v);
        v[0] = 1; // keep the values from running away
    }
}
BENCHMARK(BM_MulVectorMatrix);

void BM_DrawRequest(benchmark::State &state)
{
    AsForm1<ImageForm> window(257, 185);
    for (auto _ : state)
        ResetViewAndDraw();
}
BENCHMARK(BM_DrawRequest);

void BM_WhiteFill(benchmark::State &state)
{
    AsForm1<ImageForm> window(257, 185);
    window.form.Image1->Canvas();
    QImage &bitmap = const_cast<QImage &>(BitmapOf(window.form.Image1));
    for (auto _ : state) {
        bitmap.fill(Qt::white);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WhiteFill);

// Prints as usual, then the ratio of the draw request to the white fill.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Plain runs, or the median where repetitions are aggregated.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto draw = realTime.find("BM_DrawRequest");
        const auto fill = realTime.find("BM_WhiteFill");
        if (draw != realTime.end() && fill != realTime.end() && fill->second > 0)
            std::printf("draw request / white fill of the same bitmap: %.1f\n",
                        draw->second / fill->second);
    }

private:
    std::map<std::string, double> realTime;
};

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
