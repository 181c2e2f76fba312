// The main window as a user meets it, driven in-process with QTest.
#include "AsForm1.h"
#include "AxesPicture.h"
#include "ImageForm.h"
#include "MainForm.h"
#include "QtFacts.h"
#include "QtPeers.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// In the form's own coordinates, as both the grab and the copy from the backing store need it.
constexpr QRect imageArea = toQRect(WindowFacts::Image1.place);

// Some window systems (Wayland) activate a window a little after showing it.
bool waitForKeyboardFocus(QWidget *window)
{
    // Exposure is awaited first, then activation together with a focus widget, since the tests
    // send keys to QApplication::focusWidget(), which may still be null on a window just shown.
    // Gives false when either wait times out.
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitFor([&] {
               return window->isActiveWindow() && QApplication::focusWidget();
           });
}

// The real window as the program's Form1; show() shows it and tells whether
// it became active.
class ShownWindow
{
public:
    bool show()
    {
        form.Show();
        return waitForKeyboardFocus(widgetOf(&form));
    }

    // Must stay declared before form, which is a reference into it: members are initialized in the
    // order of their declaration.
    AsForm1<TForm1> window{nullptr};
    TForm1 &form = window.form;
};

// What the window system was last handed of the image area: the window's
// backing store, which only a repaint changes (a grab would paint afresh).
QImage imageAreaShown(TForm1 &form)
{
    QBackingStore *store = widgetOf(&form)->backingStore();
    // The cast below is valid only for a paint device that is a QImage. With another device, or
    // before there is a backing store, the result is a null image, which callers have to tell from
    // a real one.
    if (!store || store->paintDevice()->devType() != QInternal::Image)
        return {};
    return static_cast<const QImage *>(store->paintDevice())
            ->copy(imageArea)
            .convertToFormat(QImage::Format_RGB32);
}

// A fault found by the picture checker, as QVERIFY2 shows it.
const char *described(const std::optional<std::string> &fault)
{
    // The pointer leads into the string held by fault, so the optional must outlive the use of the
    // result.
    return fault ? fault->c_str() : "";
}

} // namespace

// QTest runs the private slots in order of declaration. A slot with a partner ending in _data runs
// once for each row the partner adds, and QFETCH reads the row's columns by name and type.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void descriptionIsApplied_data();
    void descriptionIsApplied();
    void formIsDescribed();
    void focusStartsOnExitAndTabMovesBetweenTheButtons();
    void imageAreaShowsTheBackgroundBeforeTheFirstDraw();
    void drawButtonShowsThePicture_data();
    void drawButtonShowsThePicture();
    void canvasChangesReachTheScreen_data();
    void canvasChangesReachTheScreen();
    void pressReleasedOffTheButtonIsNoClick_data();
    void pressReleasedOffTheButtonIsNoClick();
    void controlsOutOfTheTabOrderTakeNoFocus();
    void resizingMovesNothing();
    void assistiveTechnologyCanReadTheWindow_data();
    void assistiveTechnologyCanReadTheWindow();
    void assistiveTechnologyAnnouncesAWindowWithItsCaption();
    void runEnds_data();
    void runEnds();

private:
    static QImage imageAreaOnScreen(TForm1 &form);
};

void WindowTest::descriptionIsApplied_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The control's name serves both as the row's label and as the key that the test hands to
    // FindComponent.
    for (const WindowFacts::Control &control :
         {WindowFacts::Image1, WindowFacts::Button1, WindowFacts::Button2})
        QTest::newRow(control.name)
                << control.name << toQRect(control.place) << QString::fromUtf8(control.caption);
}

void WindowTest::descriptionIsApplied()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TForm1 form(nullptr);
    auto *control = dynamic_cast<TControl *>(form.FindComponent(name.toStdString()));
    // The dynamic_cast gives null both for a missing component and for one that is no control;
    // stopping here keeps widgetOf from being called on it.
    QVERIFY(control);
    // With the form's widget as direct parent, the geometry compared next is in the form's
    // coordinates.
    QCOMPARE(widgetOf(control)->parentWidget(), widgetOf(&form));
    QCOMPARE(widgetOf(control)->geometry(), geometry);
    if (auto *button = dynamic_cast<TButton *>(control))
        QCOMPARE(QString::fromStdString(button->Caption()), caption);
    else
        QCOMPARE(widgetOf(control)->focusPolicy(), Qt::NoFocus);
}

void WindowTest::formIsDescribed()
{
    TForm1 form(nullptr);
    QWidget *window = widgetOf(&form);
    QCOMPARE(QString::fromStdString(form.Caption()), QString(WindowFacts::Title));
    QCOMPARE(window->size(), toQSize(WindowFacts::ClientSize)); // the frame less its borders
    // The form is never shown in this test, so no window manager has had a chance to move it.
    QCOMPARE(window->pos(), toQPoint(WindowFacts::Place));
    // Compared with the application's current palette rather than a fixed colour, so the test
    // holds under any desktop theme.
    QCOMPARE(window->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(window->font().pixelSize(), WindowFacts::FontPixels);
    // The form's fields and the lookup by name must lead to the same objects, as the tests use
    // both ways to reach a control.
    QCOMPARE(form.Image1, form.FindComponent("Image1"));
    QCOMPARE(form.Button1, form.FindComponent("Button1"));
    QCOMPARE(form.Button2, form.FindComponent("Button2"));
}

void WindowTest::focusStartsOnExitAndTabMovesBetweenTheButtons()
{
    ShownWindow shown;
    QVERIFY(shown.show());
    TForm1 &form = shown.form;
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Button1));
    // Each key goes to the widget that has the focus at that moment. With two buttons in the
    // cycle, Tab goes from Button1 to Button2 and wraps back to Button1; Backtab then wraps the
    // other way, to Button2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Button2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Button1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Button2));
}

void WindowTest::imageAreaShowsTheBackgroundBeforeTheFirstDraw()
{
    ShownWindow shown;
    QVERIFY(shown.show());
    // Read from the form's own palette. Each pixel of the area is compared with it, so even a
    // single dot drawn too early fails the test.
    const QColor background = widgetOf(&shown.form)->palette().color(QPalette::Window);
    const QImage area = imageAreaOnScreen(shown.form);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            QCOMPARE(area.pixelColor(x, y), background);
}

void WindowTest::drawButtonShowsThePicture_data()
{
    QTest::addColumn<std::function<void(TForm1 &)>>("press");

    QTest::newRow("mouse click") << std::function<void(TForm1 &)>(
            [](TForm1 &form) { QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton); });
    // The keyboard rows rely on the focus starting on Button1: one Tab then reaches the draw
    // button. If the tab order changes, they would press another control.
    QTest::newRow("Tab, Return") << std::function<void(TForm1 &)>([](TForm1 &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Key_Enter is the key on the numeric keypad, which Qt tells apart from Key_Return.
    QTest::newRow("Tab, Enter") << std::function<void(TForm1 &)>([](TForm1 &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    });
    QTest::newRow("Tab, Space") << std::function<void(TForm1 &)>([](TForm1 &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
}

void WindowTest::drawButtonShowsThePicture()
{
    QFETCH(std::function<void(TForm1 &)>, press);

    ShownWindow shown;
    QVERIFY(shown.show());
    press(shown.form);
    // The bitmap is checked at once, because the simulated press is handled before press returns.
    // The backing store follows only with the next repaint, hence the retrying comparison below.
    const auto fault = AxesPicture(PixelsOf(shown.form.Image1)).fault();
    QVERIFY2(!fault, described(fault));
    QTRY_COMPARE(imageAreaShown(shown.form), BitmapOf(shown.form.Image1));
    // Drawing must not close the window, as the other button does.
    QVERIFY(widgetOf(&shown.form)->isVisible());
}

void WindowTest::canvasChangesReachTheScreen_data()
{
    QTest::addColumn<bool>("afterDrawing");
    QTest::addColumn<std::function<void(TImage *)>>("change");

    // The first use of the canvas makes a white bitmap where the form's
    // background showed; every later drawing changes the drawn picture.
    QTest::newRow("first use") << false << std::function<void(TImage *)>([](TImage *image) {
        // The call alone is the change: asking for the canvas makes the bitmap, and nothing is
        // drawn on it.
        image->Canvas();
    });
    QTest::newRow("Rectangle") << true << std::function<void(TImage *)>([](TImage *image) {
        image->Canvas()->Brush->Color = clRed;
        image->Canvas()->Rectangle(10, 10, 60, 40);
    });
    QTest::newRow("LineTo") << true << std::function<void(TImage *)>([](TImage *image) {
        // The line stays within the 185 rows of the area but runs below the lowest axis end, at y
        // 138, so it does not fall on an axis already drawn.
        image->Canvas()->MoveTo(0, 180);
        image->Canvas()->LineTo(250, 180);
    });
    QTest::newRow("TextOut") << true << std::function<void(TImage *)>([](TImage *image) {
        image->Canvas()->TextOut(10, 10, "xyz");
    });
}

void WindowTest::canvasChangesReachTheScreen()
{
    QFETCH(bool, afterDrawing);
    QFETCH(std::function<void(TImage *)>, change);

    ShownWindow shown;
    QVERIFY(shown.show());
    TForm1 &form = shown.form;
    if (afterDrawing) {
        QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton);
        // Waits until the click's own repaint is done. Were it still pending, it could carry the
        // later change to the screen as well, and a change that asks for no repaint would go
        // unnoticed.
        QTRY_COMPARE(imageAreaShown(form), BitmapOf(form.Image1));
    }
    const QImage before = imageAreaShown(form);
    // A null image differs from every real bitmap, so the inequality below would hold without
    // proving a change.
    QVERIFY(!before.isNull());

    change(form.Image1);
    // The bitmap must really differ from what was shown, or the last comparison could succeed
    // without a repaint.
    QVERIFY(BitmapOf(form.Image1) != before);
    QTRY_COMPARE(imageAreaShown(form), BitmapOf(form.Image1));
}

void WindowTest::pressReleasedOffTheButtonIsNoClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("releasedAt"); // from the button's top-left

    QTest::newRow("выход, released below") << "Button1" << QPoint(37, 40);
    // The button's own pixels start at 0, so -1 is the nearest column outside it; the last row
    // uses -1 in the same way for the nearest row above.
    QTest::newRow("выход, released left") << "Button1" << QPoint(-1, 12);
    QTest::newRow("выход, released on рисовать") << "Button1" << QPoint(-43, 12);
    QTest::newRow("рисовать, released above") << "Button2" << QPoint(37, -1);
}

void WindowTest::pressReleasedOffTheButtonIsNoClick()
{
    QFETCH(QString, name);
    QFETCH(QPoint, releasedAt);

    ShownWindow shown;
    QVERIFY(shown.show());
    TForm1 &form = shown.form;
    // Events go to the QWindow instead of a widget, so Qt itself finds the receiver, as it does
    // for real input. The button's geometry can serve as window coordinates because the button is
    // a direct child of the form's widget.
    QWindow *window = widgetOf(&form)->windowHandle();
    const QRect button
            = widgetOf(static_cast<TControl *>(form.FindComponent(name.toStdString())))->geometry();
    // Either button's click shows: the window closes or the picture is made.
    const auto clicked
            = [&] { return !widgetOf(&form)->isVisible() || !BitmapOf(form.Image1).isNull(); };

    QTest::mousePress(window, Qt::LeftButton, {}, button.center());
    // The move lets the button notice that the pointer has left it before the release arrives.
    QTest::mouseMove(window, button.topLeft() + releasedAt);
    QTest::mouseRelease(window, Qt::LeftButton, {}, button.topLeft() + releasedAt);
    QCoreApplication::processEvents();
    QVERIFY2(!clicked(), "the press alone clicked the button");

    // The counter-check: a full click at the same place must be noticed. Without it the test would
    // also pass if no mouse event reached the button at all.
    QTest::mousePress(window, Qt::LeftButton, {}, button.center());
    QTest::mouseRelease(window, Qt::LeftButton, {}, button.center());
    QVERIFY2(clicked(), "press and release on the button did not click it");
}

namespace {

// The name doubles as the caption. All buttons share one row and one size, so only left and the
// tab order set them apart; a tabOrder of -1 leaves the button out of the cycle.
TControlDescription buttonDescription(const char *name, int left, int tabOrder)
{
    return {.Class = TControlClass::Button,
            .Name = name,
            .Left = left,
            .Top = 10,
            .Width = 75,
            .Height = 25,
            .Caption = name,
            .TabOrder = tabOrder};
}

// Three buttons of which the middle one is left out of the tab order.
class ThreeButtons : public TForm
{
public:
    ThreeButtons()
        : TForm(nullptr, description)
    { }

    TButton *button(const std::string &name) const
    {
        // The cast is unchecked, so name must be one of the three in the description.
        return static_cast<TButton *>(FindComponent(name));
    }

private:
    // Static, because the base class constructor receives it before any ordinary member of
    // ThreeButtons is initialized. From left to right the buttons are Second, None and First,
    // which is also the order they are listed in, so neither position nor creation order can pass
    // for the tab order.
    static inline const TFormDescription description = {
            .Name = "ThreeButtons",
            .Width = 300,
            .Height = 100,
            .Font = {},
            .Controls = {buttonDescription("Second", 10, 1), buttonDescription("None", 100, -1),
                         buttonDescription("First", 190, 0)},
    };
};

} // namespace

void WindowTest::controlsOutOfTheTabOrderTakeNoFocus()
{
    ThreeButtons form;
    form.Show();
    QVERIFY(waitForKeyboardFocus(widgetOf(&form)));
    QWidget *first = widgetOf(form.button("First"));
    QWidget *second = widgetOf(form.button("Second"));
    QWidget *none = widgetOf(form.button("None"));

    QCOMPARE(QApplication::focusWidget(), first);
    // Three Tabs from First must give Second, First, Second. A stop on None would break the
    // sequence at the first or second step.
    for (QWidget *next : {second, first, second}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), first);

    // A click works the button but leaves the focus where it was.
    bool clicked = false;
    form.button("None")->OnClick = [&](TObject *) { clicked = true; };
    QTest::mouseClick(none, Qt::LeftButton);
    QVERIFY(clicked);
    QCOMPARE(QApplication::focusWidget(), first);
}

void WindowTest::resizingMovesNothing()
{
    ShownWindow shown;
    QVERIFY(shown.show());
    TForm1 &form = shown.form;
    QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton);
    const QImage picture = imageAreaOnScreen(form);

    // One size is smaller and one larger than the client area. The original size comes last,
    // because the picture grabbed before the loop can only be compared with one grabbed at the
    // same window size.
    for (const QSize size : {QSize(120, 80), QSize(1200, 900), toQSize(WindowFacts::ClientSize)}) {
        widgetOf(&form)->resize(size);
        QCOMPARE(widgetOf(form.Image1)->geometry(), toQRect(WindowFacts::Image1.place));
        QCOMPARE(widgetOf(form.Button1)->geometry(), toQRect(WindowFacts::Button1.place));
        QCOMPARE(widgetOf(form.Button2)->geometry(), toQRect(WindowFacts::Button2.place));
    }
    QCOMPARE(imageAreaOnScreen(form), picture);
}

void WindowTest::assistiveTechnologyCanReadTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    // A button's caption names it; it needs no description besides.
    for (const WindowFacts::Control &button : {WindowFacts::Button1, WindowFacts::Button2})
        QTest::newRow(button.name) << button.name << int(QAccessible::Button)
                                   << QString::fromUtf8(button.caption) << QString();
    QTest::newRow("Image1") << "Image1" << int(QAccessible::Graphic)
                            << QString(WindowFacts::ImageName)
                            << QString(WindowFacts::ImageDescription);
}

void WindowTest::assistiveTechnologyCanReadTheWindow()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);

    ShownWindow shown;
    QVERIFY(shown.show());
    auto *control = static_cast<TControl *>(shown.form.FindComponent(name.toStdString()));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widgetOf(control));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // The parent must be the form's widget itself, with no container announced in between.
    QCOMPARE(accessible->parent()->object(), widgetOf(&shown.form));
}

void WindowTest::assistiveTechnologyAnnouncesAWindowWithItsCaption()
{
    ShownWindow shown;
    // The window is not shown here: its widget, and with it the accessible interface, exists once
    // the form is constructed.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widgetOf(&shown.form));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QString(WindowFacts::Title));
    QCOMPARE(accessible->parent()->role(), QAccessible::Application);
    // Image1 and the two buttons, and nothing else.
    QCOMPARE(accessible->childCount(), 3);
}

void WindowTest::runEnds_data()
{
    // The rows are built before the form exists, so each function looks up Form1 only when it is
    // called, inside the running loop.
    QTest::addColumn<std::function<void()>>("end");
    QTest::addColumn<bool>("anotherWindowOpen");

    QTest::newRow("click on exit") << std::function<void()>([] {
        QTest::mouseClick(widgetOf(static_cast<TForm1 *>(Form1)->Button1), Qt::LeftButton);
    }) << false;
    QTest::newRow("Return at start") << std::function<void()>([] {
        // Return, like Space in the next row, ends the run because Button1 has the focus; runEnds
        // checks that before it calls the function.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }) << false;
    QTest::newRow("Space at start") << std::function<void()>([] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }) << false;
    QTest::newRow("close box") << std::function<void()>([] {
        // Closes the native window, as the window system's request would, without going through a
        // button.
        widgetOf(Form1)->windowHandle()->close();
    }) << false;
    QTest::newRow("draw, then exit") << std::function<void()>([] {
        auto *form = static_cast<TForm1 *>(Form1);
        QTest::mouseClick(widgetOf(form->Button2), Qt::LeftButton);
        QTest::mouseClick(widgetOf(form->Button1), Qt::LeftButton);
    }) << false;
    // Closing the main form ends the run whatever other windows are open.
    QTest::newRow("click on exit, another window open") << std::function<void()>([] {
        QTest::mouseClick(widgetOf(static_cast<TForm1 *>(Form1)->Button1), Qt::LeftButton);
    }) << true;
    QTest::newRow("close box, another window open")
            << std::function<void()>([] { widgetOf(Form1)->windowHandle()->close(); }) << true;
}

void WindowTest::runEnds()
{
    QFETCH(std::function<void()>, end);
    QFETCH(bool, anotherWindowOpen);

    // Declared outside the lambda so that it outlives the run and can still be examined
    // afterwards.
    std::optional<ImageForm> another;
    if (anotherWindowOpen) {
        another.emplace(40, 30);
        another->Show();
    }
    Application->Initialize();
    Application->CreateForm<TForm1>(Form1);
    // The other window was made and shown earlier, yet the form made by CreateForm must be the
    // main one, since closing that form is what ends the run.
    QVERIFY(Application->MainForm() == Form1);

    bool ended = false;
    const bool runEnded = RunDrivenBy(
            [&] {
                // Returning early, here or from a failed QCOMPARE, leaves the window open. The
                // loop then goes on until the watchdog stops it after 10 seconds, and the test
                // fails on runEnded.
                if (!waitForKeyboardFocus(widgetOf(Form1)))
                    return;
                QCOMPARE(QApplication::focusWidget(),
                         widgetOf(static_cast<TForm1 *>(Form1)->Button1));
                end();
                ended = true;
            },
            10000);

    QVERIFY2(runEnded, "the run did not end");
    // Tells a run ended by the row's action from one that stopped before the action was carried
    // out.
    QVERIFY(ended);
    QCOMPARE(Form1, nullptr); // the application destroyed the window
    QCOMPARE(Application->MainForm(), nullptr);
    // The end of the run must leave the other window open: it belongs to this test, not to the
    // application.
    if (another)
        QVERIFY(widgetOf(&*another)->isVisible());
}

QImage WindowTest::imageAreaOnScreen(TForm1 &form)
{
    // A grab paints the widgets anew, so it shows what they would draw now, whether or not a
    // repaint has reached the screen.
    return widgetOf(&form)->grab(imageArea).toImage().convertToFormat(QImage::Format_RGB32);
}

int main(int argc, char **argv)
{
    // The platform has to be settled before the QApplication is constructed, as it is loaded
    // there.
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
