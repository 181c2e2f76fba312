// The main window as a user meets it, driven in-process with QTest.
#include "AsForm1.h"
#include "MainForm.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

const QRect imageArea(128, 40, 257, 185);

// Some window systems (Wayland) activate a window a little after showing it.
bool waitForKeyboardFocus(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitFor([&] {
               return window->isActiveWindow() && QApplication::focusWidget();
           });
}

QWidget *widgetOf(TControl *control)
{
    return control->Widget();
}

// The real window, shown and active, as the program's Form1.
class ShownWindow
{
public:
    ShownWindow()
    {
        form.Show();
        QVERIFY(waitForKeyboardFocus(widgetOf(&form)));
    }

    AsForm1<TForm1> window{nullptr};
    TForm1 &form = window.form;
};

} // namespace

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

    QTest::newRow("Image1") << "Image1" << QRect(128, 40, 257, 185) << QString();
    QTest::newRow("Button1") << "Button1" << QRect(328, 360, 75, 25) << QStringLiteral("выход");
    QTest::newRow("Button2") << "Button2" << QRect(248, 360, 75, 25) << QStringLiteral("рисовать");
}

void WindowTest::descriptionIsApplied()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TForm1 form(nullptr);
    auto *control = dynamic_cast<TControl *>(form.FindComponent(name.toStdString()));
    QVERIFY(control);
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
    QCOMPARE(QString::fromStdString(form.Caption()), QStringLiteral("Form1"));
    QCOMPARE(window->size(), QSize(655, 417)); // 663 x 444 less the frame
    QCOMPARE(window->pos(), QPoint(858, 117));
    QCOMPARE(window->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(window->font().pixelSize(), 11);
    QCOMPARE(form.Image1, form.FindComponent("Image1"));
    QCOMPARE(form.Button1, form.FindComponent("Button1"));
    QCOMPARE(form.Button2, form.FindComponent("Button2"));
}

void WindowTest::focusStartsOnExitAndTabMovesBetweenTheButtons()
{
    ShownWindow shown;
    TForm1 &form = shown.form;
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Button1));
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
    QTest::newRow("Tab, Return") << std::function<void(TForm1 &)>([](TForm1 &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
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
    const QImage reference = ReferencePicture();

    ShownWindow shown;
    press(shown.form);
    QCOMPARE(BitmapOf(shown.form.Image1), reference);
    QCOMPARE(imageAreaOnScreen(shown.form), reference);
    QVERIFY(widgetOf(&shown.form)->isVisible());
}

void WindowTest::resizingMovesNothing()
{
    ShownWindow shown;
    TForm1 &form = shown.form;
    QTest::mouseClick(widgetOf(form.Button2), Qt::LeftButton);
    const QImage picture = imageAreaOnScreen(form);

    for (const QSize size : {QSize(120, 80), QSize(1200, 900), QSize(655, 417)}) {
        widgetOf(&form)->resize(size);
        QCOMPARE(widgetOf(form.Image1)->geometry(), QRect(128, 40, 257, 185));
        QCOMPARE(widgetOf(form.Button1)->geometry(), QRect(328, 360, 75, 25));
        QCOMPARE(widgetOf(form.Button2)->geometry(), QRect(248, 360, 75, 25));
    }
    QCOMPARE(imageAreaOnScreen(form), picture);
}

void WindowTest::assistiveTechnologyCanReadTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("describes");

    QTest::newRow("Button1") << "Button1" << int(QAccessible::Button) << QStringLiteral("выход")
                             << QString();
    QTest::newRow("Button2") << "Button2" << int(QAccessible::Button) << QStringLiteral("рисовать")
                             << QString();
    QTest::newRow("Image1") << "Image1" << int(QAccessible::Graphic) << QStringLiteral("Axes")
                            << QStringLiteral("x, y and z axes");
}

void WindowTest::assistiveTechnologyCanReadTheWindow()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, describes);

    ShownWindow shown;
    auto *control = static_cast<TControl *>(shown.form.FindComponent(name.toStdString()));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widgetOf(control));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QVERIFY(accessible->text(QAccessible::Description).contains(describes));
    QCOMPARE(accessible->parent()->object(), widgetOf(&shown.form));
}

void WindowTest::assistiveTechnologyAnnouncesAWindowWithItsCaption()
{
    ShownWindow shown;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widgetOf(&shown.form));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Form1"));
    QCOMPARE(accessible->parent()->role(), QAccessible::Application);
    QCOMPARE(accessible->childCount(), 3);
}

void WindowTest::runEnds_data()
{
    QTest::addColumn<std::function<void()>>("end");

    QTest::newRow("click on exit") << std::function<void()>([] {
        QTest::mouseClick(widgetOf(static_cast<TForm1 *>(Form1)->Button1), Qt::LeftButton);
    });
    QTest::newRow("Return at start") << std::function<void()>(
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    QTest::newRow("Space at start") << std::function<void()>(
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
    QTest::newRow("close box") << std::function<void()>(
            [] { widgetOf(Form1)->windowHandle()->close(); });
    QTest::newRow("draw, then exit") << std::function<void()>([] {
        auto *form = static_cast<TForm1 *>(Form1);
        QTest::mouseClick(widgetOf(form->Button2), Qt::LeftButton);
        QTest::mouseClick(widgetOf(form->Button1), Qt::LeftButton);
    });
}

void WindowTest::runEnds()
{
    QFETCH(std::function<void()>, end);

    Application->Initialize();
    Application->CreateForm<TForm1>(Form1);
    QVERIFY(Application->MainForm() == Form1);

    bool ended = false;
    const bool runEnded = RunDrivenBy(
            [&] {
                if (!waitForKeyboardFocus(widgetOf(Form1)))
                    return;
                QCOMPARE(QApplication::focusWidget(),
                         widgetOf(static_cast<TForm1 *>(Form1)->Button1));
                end();
                ended = true;
            },
            10000);

    QVERIFY2(runEnded, "the run did not end");
    QVERIFY(ended);
    QCOMPARE(Form1, nullptr); // the application destroyed the window
    QCOMPARE(Application->MainForm(), nullptr);
}

QImage WindowTest::imageAreaOnScreen(TForm1 &form)
{
    return widgetOf(&form)->grab(imageArea).toImage().convertToFormat(QImage::Format_RGB32);
}

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
