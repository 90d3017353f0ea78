/*
 * Drives a TWinSplit bar with simulated mouse input in a real, shown window and checks how it
 * resizes the widget bound to it. TSplitWindow builds the layout, records the bar's callbacks in
 * Events and turns a list of offsets into a drag; the test slots then compare panel size, event
 * order and geometry. A slot whose name ends in _data fills the table that QtTest feeds, row by
 * row, to the slot of the same name. Every test builds its own window or bar, so nothing carries
 * over between rows.
 */
#include "controls/WinSplit.h"
#include <QBoxLayout>
#include <QRubberBand>
#include <QTest>
#include <memory>

using TMoves = QList<int>;

// A window laid out like the main window: the pages fill it, the splitter
// sits below them and the error panel (100 pixels) at the bottom; or the
// same from left to right.
struct TSplitWindow {
    // Owns the box and, once they are added to it, the three widgets below, so the raw pointers
    // need no delete of their own.
    QWidget Window;
    QBoxLayout* Box;
    QWidget* Pages;
    TWinSplit* Split;
    QWidget* Panel;
    // Callback names in the order they fired; a test compares the whole list, so an extra or
    // missing call shows up as well.
    QStringList Events;

    explicit TSplitWindow(QBoxLayout::Direction direction, bool panelFirst = false)
    {
        Box = new QBoxLayout(direction, &Window);
        Box->setContentsMargins(0, 0, 0, 0);
        Box->setSpacing(0);
        Pages = new QWidget;
        Split = new TWinSplit;
        Panel = new QWidget;
        // Widgets in a row need an upright bar: the panel's width is then the size that changes,
        // and drags run along x.
        const bool vertical = direction == QBoxLayout::LeftToRight || direction == QBoxLayout::RightToLeft;
        if (vertical)
            Panel->setFixedWidth(100);
        else
            Panel->setFixedHeight(100);
        Split->SetThickness(5);
        if (panelFirst) {
            Box->addWidget(Panel);
            Box->addWidget(Split);
            // Only the pages have a stretch factor, so they absorb what the panel gains or loses:
            // 400 pixels less 100 for the panel and 5 for the bar leave them 295.
            Box->addWidget(Pages, 1);
        } else {
            Box->addWidget(Pages, 1);
            Box->addWidget(Split);
            Box->addWidget(Panel);
        }
        // Follows the addWidget calls because the side the bar reports depends on where the panel
        // stands in the box.
        Split->SetTargetControl(Panel);
        Split->OnBeginSplit = [this](QObject*) { Events << "begin"; };
        Split->OnMoveSplit = [this](QObject*) { Events << "move"; };
        Split->OnEndSplit = [this](QObject*) { Events << "end"; };
        Window.resize(400, 400);
        Window.show();
        // Mouse positions and geometry mean something only after the window is on screen and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }

    int PanelSize() const { return Split->Vertical() ? Panel->width() : Panel->height(); }

    // A drag by a person: press on the bar, move to the given offsets along
    // the moving axis (in the bar's coordinates), release.
    void Drag(const TMoves& moves, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The 50 is the position along the bar, which plays no part in the size; it just has to
        // lie within the bar's 400 pixels.
        const auto at = [this](int offset) { return Split->Vertical() ? QPoint(offset, 50) : QPoint(50, offset); };
        // Offset 2 is the middle of the 5 pixel bar. It is not subtracted from the moves, which
        // count from the bar's own edge: a move to -50 turns 100 into 150, not 152.
        QTest::mousePress(Split, Qt::LeftButton, modifiers, at(2));
        for (int m : moves)
            QTest::mouseMove(Split, at(m));
        // Releasing where the last move ended keeps the release from adding a distance of its own.
        QTest::mouseRelease(Split, Qt::LeftButton, modifiers, at(moves.isEmpty() ? 2 : moves.back()));
        // A layout reacts to a changed size through a posted event, so the queue must run before a
        // test reads the new geometry.
        QCoreApplication::processEvents();
    }
};

class TestWinSplit : public QObject {
    Q_OBJECT

private slots:
    void aNewSplitter()
    {
        TWinSplit split;
        QCOMPARE(split.TargetControl(), nullptr);
        QCOMPARE(split.size(), QSize(3, 100));
        QCOMPARE(split.focusPolicy(), Qt::NoFocus);
        QCOMPARE(split.MinTargetSize(), 0);
        QCOMPARE(split.MaxTargetSize(), 0);
    }

    void theTargetDecidesTheOrientation_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("panelFirst");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("cursor");
        QTest::newRow("bottom") << int(QBoxLayout::TopToBottom) << false << int(alBottom) << int(Qt::SizeVerCursor);
        QTest::newRow("top") << int(QBoxLayout::TopToBottom) << true << int(alTop) << int(Qt::SizeVerCursor);
        // The same adding order as "bottom", but the box fills upwards, so the panel added last
        // lands at the top: the side comes from the direction and the order together.
        QTest::newRow("top, bottom to top")
            << int(QBoxLayout::BottomToTop) << false << int(alTop) << int(Qt::SizeVerCursor);
        QTest::newRow("right") << int(QBoxLayout::LeftToRight) << false << int(alRight) << int(Qt::SizeHorCursor);
        QTest::newRow("left") << int(QBoxLayout::LeftToRight) << true << int(alLeft) << int(Qt::SizeHorCursor);
    }

    void theTargetDecidesTheOrientation()
    {
        QFETCH(int, direction);
        QFETCH(bool, panelFirst);
        QFETCH(int, align);
        QFETCH(int, cursor);
        TSplitWindow w(QBoxLayout::Direction(direction), panelFirst);
        QCOMPARE(w.Split->TargetControl(), w.Panel);
        QCOMPARE(int(w.Split->Align()), align);
        QCOMPARE(w.Split->Vertical(), align == alLeft || align == alRight);
        QCOMPARE(int(w.Split->cursor().shape()), cursor);
        QCOMPARE(w.Split->Vertical() ? w.Split->width() : w.Split->height(), 5);
    }

    void targetsThatAreNoEdgeAreRefused_data()
    {
        QTest::addColumn<int>("which");
        // The number is an index into the targets array of the test, so both must keep the same
        // order.
        QTest::newRow("none") << 0;
        QTest::newRow("the splitter itself") << 1;
        QTest::newRow("fills the window") << 2;
        QTest::newRow("not beside the splitter") << 3;
    }

    void targetsThatAreNoEdgeAreRefused()
    {
        QFETCH(int, which);
        TSplitWindow w(QBoxLayout::TopToBottom);
        QWidget stranger;
        QWidget* targets[] = {nullptr, w.Split, w.Pages, &stranger};
        // The constructor has already bound the panel, so this also shows that a refused target
        // clears the earlier one instead of leaving it in force.
        w.Split->SetTargetControl(targets[which]);
        QCOMPARE(w.Split->TargetControl(), nullptr);
        QCOMPARE(int(w.Split->Align()), int(alNone));
        QCOMPARE(w.Split->cursor().shape(), Qt::ArrowCursor);
        w.Drag({-30});
        QVERIFY(w.Events.isEmpty());
        QCOMPARE(w.Panel->height(), 100);
    }

    void draggingResizesTheTarget_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("panelFirst");
        QTest::addColumn<int>("minSize");
        QTest::addColumn<int>("maxSize");
        QTest::addColumn<TMoves>("moves");
        QTest::addColumn<int>("size");
        const int down = QBoxLayout::TopToBottom, across = QBoxLayout::LeftToRight;
        QTest::newRow("press and release") << down << false << 35 << 0 << TMoves{} << 100;
        QTest::newRow("moved back to the start") << down << false << 35 << 0 << TMoves{-40, 0} << 100;
        QTest::newRow("up grows the bottom panel") << down << false << 35 << 0 << TMoves{-50} << 150;
        QTest::newRow("down shrinks it") << down << false << 35 << 0 << TMoves{30} << 70;
        QTest::newRow("no maximum") << down << false << 35 << 0 << TMoves{-250} << 350;
        // Sizes asked for are 60, 40, 30 and 10. The last two fall below 35 and are ignored rather
        // than clamped, so the panel ends at 40, not 35.
        QTest::newRow("beyond the minimum stays at the last place")
            << down << false << 35 << 0 << TMoves{40, 60, 70, 90} << 40;
        // The moves ask for 130 and then 160; the second exceeds 150 and is dropped, leaving 130.
        QTest::newRow("beyond the maximum stays at the last place")
            << down << false << 0 << 150 << TMoves{-30, -60} << 130;
        QTest::newRow("top panel grows downwards") << down << true << 0 << 0 << TMoves{40} << 140;
        QTest::newRow("right panel grows leftwards") << across << false << 0 << 0 << TMoves{-40} << 140;
        QTest::newRow("left panel grows rightwards") << across << true << 0 << 0 << TMoves{40} << 140;
        // The panel is on the left, so negative offsets shrink it: 90 is accepted, 70 is below 80
        // and is ignored.
        QTest::newRow("left panel at its minimum") << across << true << 80 << 0 << TMoves{-10, -30} << 90;
    }

    void draggingResizesTheTarget()
    {
        QFETCH(int, direction);
        QFETCH(bool, panelFirst);
        QFETCH(int, minSize);
        QFETCH(int, maxSize);
        QFETCH(TMoves, moves);
        QFETCH(int, size);
        TSplitWindow w(QBoxLayout::Direction(direction), panelFirst);
        w.Split->SetMinTargetSize(minSize);
        w.Split->SetMaxTargetSize(maxSize);
        w.Drag(moves);
        QCOMPARE(w.PanelSize(), size);
        // One "move" is expected per mouse move, including those a limit refuses: the row with 40,
        // 60, 70, 90 expects four of them between "begin" and "end".
        QStringList events{"begin"};
        for (int i = 0; i < moves.size(); ++i)
            events << "move";
        QCOMPARE(w.Events, events << "end");
        // The layout moves the bar to the panel's new edge.
        const QRect bar = w.Split->geometry();
        const QRect panel = w.Panel->geometry();
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 to get the
        // touching edge. A bottom panel of 150 starts at 250, and the bar above it covers 245 to
        // 249.
        if (w.Split->Vertical())
            QCOMPARE(panelFirst ? bar.left() : bar.right() + 1, panelFirst ? panel.right() + 1 : panel.left());
        else
            QCOMPARE(panelFirst ? bar.top() : bar.bottom() + 1, panelFirst ? panel.bottom() + 1 : panel.top());
    }

    void theLineFollowsTheMouseWhileTheBarHoldsIt()
    {
        TSplitWindow w(QBoxLayout::TopToBottom);
        w.Split->SetMinTargetSize(35);
        // Taken before the press, as the bar itself moves once the drag has ended.
        const QRect bar = w.Split->geometry();
        QTest::mousePress(w.Split, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
        QRubberBand* line = w.Split->SplitLine();
        QVERIFY(line);
        QCOMPARE(line->shape(), QRubberBand::Line);
        // Sharing the bar's parent puts both rectangles in the same coordinates, so they can be
        // compared directly.
        QCOMPARE(line->parentWidget(), &w.Window);
        QVERIFY(line->isVisible());
        QCOMPARE(line->geometry(), bar); // starts on the bar itself
        QCOMPARE(QWidget::mouseGrabber(), w.Split);
        QTest::mouseMove(w.Split, QPoint(50, -60));
        QCOMPARE(line->geometry(), bar.translated(0, -60));
        QTest::mouseMove(w.Split, QPoint(50, 80)); // the panel would get 20 pixels
        QCOMPARE(line->geometry(), bar.translated(0, -60));
        // This would leave exactly 35 pixels, so the minimum itself is still allowed.
        QTest::mouseMove(w.Split, QPoint(50, 65));
        QCOMPARE(line->geometry(), bar.translated(0, 65));
        QTest::mouseRelease(w.Split, Qt::LeftButton, Qt::NoModifier, QPoint(50, 65));
        QVERIFY(!line->isVisible());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The offset is cleared with the drag, so that the next one starts from zero.
        QCOMPARE(w.Split->SplitOffset(), 0);
        QCOMPARE(w.Panel->height(), 35);
    }

    void noDragWithAModifierOrAnotherButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::LeftButton) << int(Qt::AltModifier);
        QTest::newRow("right button") << int(Qt::RightButton) << int(Qt::NoModifier);
    }

    void noDragWithAModifierOrAnotherButton()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        TSplitWindow w(QBoxLayout::TopToBottom);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // The full press, move and release is played, so a drag that began wrongly would leave
        // events or a changed height behind.
        QTest::mousePress(w.Split, Qt::MouseButton(button), mods, QPoint(50, 2));
        QTest::mouseMove(w.Split, QPoint(50, -40));
        QTest::mouseRelease(w.Split, Qt::MouseButton(button), mods, QPoint(50, -40));
        QVERIFY(w.Events.isEmpty());
        QVERIFY(!w.Split->Splitting());
        QCOMPARE(w.Panel->height(), 100);
    }

    void limitsStayInOrder_data()
    {
        QTest::addColumn<int>("minFirst");
        QTest::addColumn<int>("maxThen");
        QTest::addColumn<int>("minThen");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // The limit set last gives way to the one already there. Here a maximum of 20 meets a
        // minimum of 50 and becomes 50; in the next row a minimum of 60 meets a maximum of 40 and
        // becomes 40.
        QTest::newRow("max below min takes min") << 50 << 20 << 50 << 50 << 50;
        QTest::newRow("min above max takes max") << 10 << 40 << 60 << 40 << 40;
        QTest::newRow("max 0 is no limit") << 50 << 0 << 70 << 70 << 0;
        QTest::newRow("in order") << 10 << 90 << 20 << 20 << 90;
    }

    void limitsStayInOrder()
    {
        QFETCH(int, minFirst);
        QFETCH(int, maxThen);
        QFETCH(int, minThen);
        QFETCH(int, min);
        QFETCH(int, max);
        TWinSplit split;
        split.SetMinTargetSize(minFirst);
        split.SetMaxTargetSize(maxThen);
        split.SetMinTargetSize(minThen);
        QCOMPARE(split.MinTargetSize(), min);
        QCOMPARE(split.MaxTargetSize(), max);
    }

    void theTargetMayGoDuringADrag()
    {
        TSplitWindow w(QBoxLayout::TopToBottom);
        QTest::mousePress(w.Split, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
        QTest::mouseMove(w.Split, QPoint(50, -30));
        // Deleting the panel in mid-drag must cancel the drag at once: line hidden, mouse
        // released, target cleared. Window drops the deleted child by itself, but w.Panel dangles
        // from here on and must not be used.
        delete w.Panel;
        QCOMPARE(w.Split->TargetControl(), nullptr);
        QVERIFY(!w.Split->Splitting());
        QVERIFY(!w.Split->SplitLine()->isVisible());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The late release finds no drag to finish, so "end" is not reported.
        QTest::mouseRelease(w.Split, Qt::LeftButton, Qt::NoModifier, QPoint(50, -30));
        QCOMPARE(w.Events, (QStringList{"begin", "move"}));
    }
};

QTEST_MAIN(TestWinSplit)
#include "tst_winsplit.moc"
