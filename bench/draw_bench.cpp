// The draw request and the matrix product, with the draw request also given
// as a ratio to the cheapest way to clear the same bitmap: one white fill, and
// the matrix product beside the x87's long double where there is one.
#include "AsForm1.h"
#include "Axes.h"
#include "ImageForm.h"
#include "QtBitmaps.h"
#include "SourceState.h"
#include "WindowFacts.h"
#if defined(__x86_64__) || defined(__i386__)
#include "X87Reference.h"
#endif

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// The program's own case, a point under a view of quarters, and one where
// every product and sum has to be rounded.
void mulVectorMatrix(benchmark::State &state, void (*product)(TVector, TMatrix, TVector &),
                     bool rounded)
{
    TVector v = AxisX;
    TMatrix m = IdentityMatrix;
    m[3] = {0.25, 0.5, 0.75, 1};
    if (rounded) {
        v = {0.3, 0.7, 1.9, 1};
        m = {{{0.1, 0.2, 0.3, 0.4},
              {1.1, 1.2, 1.3, 1.4},
              {2.1, 2.2, 2.3, 2.4},
              {3.1, 3.2, 3.3, 1}}};
    }
    const TVector start = v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        product(v, m, v);
        benchmark::DoNotOptimize(v);
        v = start; // keep the values from running away
    }
}
BENCHMARK_CAPTURE(mulVectorMatrix, View, MulVectorMatrix, false)->Name("BM_MulVectorMatrix");
BENCHMARK_CAPTURE(mulVectorMatrix, Rounded, MulVectorMatrix, true)
        ->Name("BM_MulVectorMatrixRounded");
#if defined(__x86_64__) || defined(__i386__)
BENCHMARK_CAPTURE(mulVectorMatrix, X87View, X87MulVectorMatrix, false)
        ->Name("BM_MulVectorMatrixX87");
BENCHMARK_CAPTURE(mulVectorMatrix, X87Rounded, X87MulVectorMatrix, true)
        ->Name("BM_MulVectorMatrixX87Rounded");
#endif

void BM_DrawRequest(benchmark::State &state)
{
    AsForm1<ImageForm> window(WindowFacts::ImageSize.width, WindowFacts::ImageSize.height);
    for (auto _ : state)
        ResetViewAndDraw();
}
BENCHMARK(BM_DrawRequest);

void BM_WhiteFill(benchmark::State &state)
{
    AsForm1<ImageForm> window(WindowFacts::ImageSize.width, WindowFacts::ImageSize.height);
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
    // Saved with --benchmark_out, for the tables of docs/performance.md.
    benchmark::AddCustomContext("commit", sourceCommit());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
