// Long and rough use of the real window: thousands of draws, key and click
// spam, resizing to nothing and back.
#include "AsForm1.h"
#include "AxesPicture.h"
#include "MainForm.h"
#include "QtFacts.h"
#include "QtPeers.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Finds the VmRSS line and turns its kilobytes into bytes: from "VmRSS: 5120 kB" the first word
// after the colon is 5120, which gives 5242880. The result is -1 when the file cannot be opened or
// has no such line.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Paints the form afresh, controls included, and cuts out the image area. The conversion matters
// because QImages of different formats compare as unequal.
QImage imageAreaOnScreen(TForm1 &form)
{
    return widgetOf(&form)
            ->grab(toQRect(WindowFacts::Image1.place))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tenThousandDrawsGiveOnePictureInBoundedMemory();
    void keyAndClickSpamLeavesThePictureAndTheExitWorking();
    void resizingToTheSmallestAndBackKeepsEverything();

private:
    // Set once in initTestCase, which QTest runs before the other slots; they only compare with
    // it.
    QImage reference;
};

void SoakTest::initTestCase()
{
    reference = ReferencePicture();
    const auto fault = AxesPicture(toRgb32(reference)).fault();
    // A failure here makes QTest skip the remaining slots, so no draw is compared with a faulty
    // reference.
    QVERIFY2(!fault, fault ? fault->c_str() : "");
}

void SoakTest::tenThousandDrawsGiveOnePictureInBoundedMemory()
{
    AsForm1<TForm1> window(nullptr);
    TForm1 &form = window.form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(&form)));

    constexpr int requests = 10000;
    qint64 residentAt100 = 0;
    for (int request = 1; request <= requests; ++request) {
        QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton);
        QCoreApplication::processEvents(); // lets the image area repaint
        QVERIFY2(BitmapOf(form.Image1) == reference,
                 qPrintable(QStringLiteral("request %1").arg(request)));
        // The baseline is taken after 100 draws, so that what the first draws allocate once does
        // not count as growth.
        if (request == 100)
            residentAt100 = residentBytes();
    }
    const qint64 growth = residentBytes() - residentAt100;
    // Without this check two failed readings would pass: -1 less -1 is a growth of 0.
    QVERIFY(residentAt100 > 0);
    qInfo("resident memory from the 100th to the %dth draw: %+lld bytes", requests, growth);
    // AddressSanitizer's quarantine keeps freed memory resident; there
    // LeakSanitizer checks instead.
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(growth <= 1024 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
#endif
    QCOMPARE(imageAreaOnScreen(form), reference);
}

void SoakTest::keyAndClickSpamLeavesThePictureAndTheExitWorking()
{
    Application->Initialize();
    Application->CreateForm<TForm1>(Form1);

    // A failed QVERIFY or QCOMPARE inside the lambda returns from the lambda alone. This flag
    // tells the test body whether the driver got through its checks.
    bool spammed = false;
    const bool runEnded = RunDrivenBy(
            [&] {
                auto *form = static_cast<TForm1 *>(Form1);
                QVERIFY(QTest::qWaitForWindowActive(widgetOf(form)));
                QWidget *draw = widgetOf(form->Button2);
                // The fixed seed repeats the same sequence of events in each run, so a failure can
                // be reproduced.
                QRandomGenerator random(20261215);
                for (int event = 0; event < 1000; ++event) {
                    switch (random.bounded(4)) {
                    case 0:
                        // Tab goes to whichever widget has the focus, while the other events go
                        // straight to the draw button. Space or Return therefore cannot press the
                        // exit button by way of the focus.
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        break;
                    case 1:
                        QTest::keyClick(draw, Qt::Key_Space);
                        break;
                    case 2:
                        QTest::keyClick(draw, Qt::Key_Return);
                        break;
                    default:
                        QTest::mouseClick(draw, Qt::LeftButton);
                        break;
                    }
                    // Events are processed at 0, 50 and so on up to 950; in between, repaints are
                    // left to pile up.
                    if (event % 50 == 0)
                        QCoreApplication::processEvents();
                }
                QCOMPARE(BitmapOf(form->Image1), reference);
                QCOMPARE(imageAreaOnScreen(*form), reference);
                spammed = true;
                QTest::mouseClick(widgetOf(form->Button1), Qt::LeftButton);
            },
            60000);

    QVERIFY2(runEnded, "\"выход\" did not end the run");
    QVERIFY(spammed);
    QCOMPARE(Form1, nullptr);
}

void SoakTest::resizingToTheSmallestAndBackKeepsEverything()
{
    AsForm1<TForm1> shown(nullptr);
    TForm1 &form = shown.form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(&form)));
    QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton);

    QWidget *window = widgetOf(&form);
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    // Ensures that the window ends before the image area's left and top edges, so the area was
    // wholly out of view before the window grows back.
    QVERIFY(window->width() < WindowFacts::Image1.place.x
            && window->height() < WindowFacts::Image1.place.y);
    window->resize(toQSize(WindowFacts::ClientSize));
    QCoreApplication::processEvents();

    QCOMPARE(widgetOf(form.Image1)->geometry(), toQRect(WindowFacts::Image1.place));
    QCOMPARE(widgetOf(form.Button1)->geometry(), toQRect(WindowFacts::Button1.place));
    QCOMPARE(widgetOf(form.Button2)->geometry(), toQRect(WindowFacts::Button2.place));
    QCOMPARE(BitmapOf(form.Image1), reference);
    QCOMPARE(imageAreaOnScreen(form), reference);
}

int main(int argc, char **argv)
{
    // Must come before the QApplication, whose constructor picks the platform plugin.
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "soak_test.moc"
