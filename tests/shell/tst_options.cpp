// The Options dialog on its own: its controls and their order, the Halt cycles box's limits, the font
// panel and the fixed-pitch font dialog, OK and Cancel.
#include "controls/ModalResult.h"
#include "controls/NumEdit.h"
#include "shell/FormOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>
#include <functional>

namespace {

// Runs Answer on the font dialog once it is up and modal, as a person at the keyboard would meet it.
void WhenFontDialogShows(std::function<void(QFontDialog*)> Answer)
{
    // The poll must be armed before the call that opens the dialog, because that call does not
    // return until the dialog closes. The timer then fires inside the dialog's own event loop. It
    // has no parent and disposes of itself once it has found its dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, Answer] {
        // The cast gives null both when no modal window is up and when the modal window is of
        // another kind, so the poll simply goes on to the next tick in either case.
        auto* dlg = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        // Stopped before the answer runs: an answer can process events of its own, and a timer
        // still ticking would then answer twice. The delete is deferred because this code runs
        // inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        Answer(dlg);
    });
    timer->start();
}

// Runs Then once Dialog is up as the modal window.
void WhenShown(QDialog* Dialog, std::function<void()> Then)
{
    // Parented to the dialog, so a dialog destroyed before it was ever shown takes the timer
    // along, and the captured pointer is not used after that.
    auto* timer = new QTimer(Dialog);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, Dialog, Then] {
        // Only a dialog run modally passes this test, so callers pair this helper with exec() and
        // not with a plain show(). What Then captures by reference stays alive because exec()
        // blocks in the same scope.
        if (QApplication::activeModalWidget() != Dialog || !Dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        Then();
    });
    timer->start();
}

// Picks the widget a real key press would reach. Keys the focused control ignores travel up to the
// dialog, which is how Return gets to the default button. With no focus anywhere the dialog itself
// takes the key.
QWidget* KeyTarget(QWidget* Dialog)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : Dialog;
}

// The QVERIFY inside leaves only this helper when it fails. The calling test goes on, though the
// failure is still recorded.
void ClickFontDialog(QFontDialog* Dlg, QDialogButtonBox::StandardButton Which)
{
    auto* box = Dlg->findChild<QDialogButtonBox*>();
    QVERIFY(box);
    QTest::mouseClick(box->button(Which), Qt::LeftButton);
}

// Sets no style hint, which lets the picking test tell whether the hint was added on the way to
// the panel.
QFont Mono(int Points, bool Bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"), Points);
    f.setBold(Bold);
    return f;
}

} // namespace

// Each test builds its own TfrmOptions on the stack, so no setting or font carries over from one
// test to the next, and no init or cleanup is needed.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void controlsHaveTheirCaptions()
    {
        // The dialog is not shown here: captions, limits and the default button must all be in
        // place once the constructor has run.
        TfrmOptions dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("frmOptions"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(dlg.btnFont->text(), QStringLiteral("Font..."));
        QCOMPARE(dlg.chkReloadLastFile->text(), QStringLiteral("Reload last file:"));
        QCOMPARE(dlg.chkStayOnTop->text(), QStringLiteral("Views stay on top:"));
        QCOMPARE(dlg.chkConfirmNonASM->text(), QStringLiteral("Confirm Non-Asm. Execute:"));
        QCOMPARE(dlg.chkAutoResetDevices->text(), QStringLiteral("Reset Devices Before Run:"));
        QCOMPARE(dlg.lblHaltCycles->text(), QStringLiteral("Cycles For HLT Inst:"));
        QCOMPARE(dlg.chkIncludeHLTTime->text(), QStringLiteral("Include HLT In Time:"));
        QCOMPARE(dlg.btnOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dlg.btnCancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(dlg.btnOK->isDefault());
        QVERIFY(!dlg.btnCancel->isDefault());
        QVERIFY(!dlg.btnFont->isDefault());
        // The limits are read back as doubles although the box takes whole numbers only, hence the
        // decimal literals.
        QCOMPARE(dlg.edtHaltCycles->MinValue(), 0.0);
        QCOMPARE(dlg.edtHaltCycles->MaxValue(), 100000.0);
        QVERIFY(!dlg.edtHaltCycles->AllowFloat());
        QVERIFY(!dlg.edtHaltCycles->AllowNegative());
        QVERIFY(dlg.FontDlg->testOption(QFontDialog::MonospacedFonts));
    }

    // Rows from the top in the design's order, the boxes of the options lined up at the right with the
    // Halt cycles box, nothing clipped at the platform's font, and at least the design's client area.
    void layoutKeepsTheDesign()
    {
        TfrmOptions dlg;
        dlg.show();
        // Positions and sizes are read only after the window is exposed, since the platform may
        // still move or size it until then.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.width() >= 196 && dlg.height() >= 247);
        // Centred on the desktop, give or take the window frame.
        const QPoint off = dlg.geometry().center() - dlg.screen()->availableGeometry().center();
        // The Manhattan length adds the two offsets: 3 across and 5 up give 8 and pass, while 5
        // and 5 give 10 and fail. The actual offsets are printed on failure.
        QVERIFY2(off.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize()); // a dialog border: not resizable
        const QList<QWidget*> rows = {dlg.btnFont, dlg.Bevel1, dlg.chkReloadLastFile, dlg.chkStayOnTop,
            dlg.chkConfirmNonASM, dlg.chkAutoResetDevices, dlg.Bevel3, dlg.edtHaltCycles, dlg.chkIncludeHLTTime,
            dlg.Bevel2, dlg.btnOK};
        // Rows on the first page and the buttons below it, compared where the dialog shows them.
        const auto at = [&](const QWidget* w) { return QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size()); };
        // QRect::bottom() is top plus height minus one, so a row at 10 that is 20 high ends at 29,
        // and the next row may start at 29 or lower. Each row is checked against its neighbour
        // only, which is enough to order the whole list.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY2(at(rows[i]).top() >= at(rows[i - 1]).bottom(), qPrintable(rows[i]->objectName()));
        QCOMPARE(dlg.pnlFont->y(), dlg.btnFont->y());
        QVERIFY(dlg.pnlFont->x() > dlg.btnFont->geometry().right());
        QCOMPARE(dlg.btnCancel->y(), dlg.btnOK->y());
        QVERIFY(dlg.btnCancel->x() > dlg.btnOK->geometry().right());
        // Centres are compared, not tops, because the label and the box may differ in height and
        // still have to read as one row.
        QCOMPARE(dlg.lblHaltCycles->geometry().center().y(), dlg.edtHaltCycles->geometry().center().y());
        for (QCheckBox* c : {dlg.chkReloadLastFile, dlg.chkStayOnTop, dlg.chkConfirmNonASM, dlg.chkAutoResetDevices,
                 dlg.chkIncludeHLTTime})
            QCOMPARE(c->geometry().right(), dlg.edtHaltCycles->geometry().right());
        // Hidden widgets are skipped, which leaves out the controls of the page that is not
        // showing. The width must reach the full size hint, so that no caption is cut, while the
        // height needs only the minimum hint.
        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            if (!w->isVisible() || (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w)))
                continue;
            QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                qPrintable(w->objectName()));
            QVERIFY2(dlg.rect().contains(at(w)), qPrintable(w->objectName()));
        }
    }

    // The second page holds the device output limit; Alt+M shows it, and the first page is the one
    // that comes up.
    void morePageHoldsTheDeviceOutputLimit()
    {
        TfrmOptions dlg;
        dlg.show();
        // Waits for the window to be active and not merely exposed: focusWidget() below is null
        // while no window of the application has the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.PageCtrl->count(), 2);
        QCOMPARE(dlg.PageCtrl->tabText(0), QStringLiteral("&General"));
        QCOMPARE(dlg.PageCtrl->tabText(1), QStringLiteral("&More"));
        QCOMPARE(dlg.PageCtrl->currentWidget(), dlg.tabGeneral);
        QCOMPARE(dlg.btnFont->parentWidget(), dlg.tabGeneral);
        QCOMPARE(dlg.chkIncludeHLTTime->parentWidget(), dlg.tabGeneral);
        QCOMPARE(dlg.edtDeviceOutputLimit->parentWidget(), dlg.tabMore);
        QCOMPARE(dlg.lblDeviceOutputLimit->text(), QStringLiteral("Device output limit (lines):"));
        QCOMPARE(dlg.lblDeviceOutputLimit->buddy(), dlg.edtDeviceOutputLimit);
        // The lower limit is 1 and not 0 as in the Halt cycles box, so a typed 0 comes out as 1 in
        // the range test below.
        QCOMPARE(dlg.edtDeviceOutputLimit->MinValue(), 1.0);
        QCOMPARE(dlg.edtDeviceOutputLimit->MaxValue(), 100000000.0);
        QVERIFY(!dlg.edtDeviceOutputLimit->AllowFloat() && !dlg.edtDeviceOutputLimit->AllowNegative());

        // The key goes to whatever has the focus on the first page. The page changes through the
        // mnemonic in the tab's caption, the M of "&More".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(dlg.PageCtrl->currentWidget(), dlg.tabMore);
        QVERIFY(dlg.edtDeviceOutputLimit->isVisible());
        // The largest value the box accepts has nine digits, so the width checks that follow are
        // made with the widest text it must show.
        dlg.edtDeviceOutputLimit->SetIntValue(100000000);
        const QRect box(dlg.edtDeviceOutputLimit->mapTo(&dlg, QPoint(0, 0)), dlg.edtDeviceOutputLimit->size());
        QVERIFY(dlg.rect().contains(box));
        // Uses the label's wished width and not its present one, so a caption squeezed to make
        // room for the box would fail here.
        QVERIFY(box.left() >
            dlg.lblDeviceOutputLimit->mapTo(&dlg, QPoint(0, 0)).x() + dlg.lblDeviceOutputLimit->sizeHint().width());
        // Measures the nine digits in the box's own font: if they were wider than the box, part of
        // the number would be scrolled out of sight.
        QVERIFY(dlg.edtDeviceOutputLimit->fontMetrics().horizontalAdvance(dlg.edtDeviceOutputLimit->text()) <
            dlg.edtDeviceOutputLimit->width());
        // The history limit shares the page, in a row of its own below, its box as wide.
        QCOMPARE(dlg.edtHistoryLimit->parentWidget(), dlg.tabMore);
        QCOMPARE(dlg.lblHistoryLimit->text(), QStringLiteral("History limit (MB):"));
        QCOMPARE(dlg.lblHistoryLimit->buddy(), dlg.edtHistoryLimit);
        QCOMPARE(dlg.edtHistoryLimit->MinValue(), 16.0);
        QCOMPARE(dlg.edtHistoryLimit->MaxValue(), 65536.0);
        QVERIFY(!dlg.edtHistoryLimit->AllowFloat() && !dlg.edtHistoryLimit->AllowNegative());
        QVERIFY(dlg.edtHistoryLimit->isVisible());
        const QRect history(dlg.edtHistoryLimit->mapTo(&dlg, QPoint(0, 0)), dlg.edtHistoryLimit->size());
        QVERIFY(dlg.rect().contains(history));
        QVERIFY(history.top() >= box.bottom());
        QCOMPARE(history.width(), box.width());
        // On the second page Tab walks its boxes and the buttons only.
        dlg.edtDeviceOutputLimit->setFocus();
        // The first box is repeated at the end, so four presses of Tab must also prove that the
        // walk wraps from Cancel back to the start, without stopping at the tab bar or at a
        // control of the first page.
        const QList<QWidget*> order = {
            dlg.edtDeviceOutputLimit, dlg.edtHistoryLimit, dlg.btnOK, dlg.btnCancel, dlg.edtDeviceOutputLimit};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void deviceOutputLimitStaysInRange_data()
    {
        // The last row does not fit a 32-bit integer, so it gives the right answer only if the
        // text is limited before it becomes an int. Converting first would wrap to an unrelated
        // number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("a thousand") << "1000" << 1000;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("the largest") << "100000000" << 100000000;
        QTest::newRow("far above") << "99999999999" << 100000000;
    }
    void deviceOutputLimitStaysInRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        TfrmOptions dlg;
        // SetOptions fills the controls from the structure and TakeOptions later writes them back
        // to it. The defaults give a known start of 1000000, which differs from every expected
        // result.
        TOptions options = TOptions::Defaults();
        dlg.SetOptions(options);
        QCOMPARE(dlg.edtDeviceOutputLimit->IntValue(), 1000000);
        WhenShown(&dlg, [&] {
            // The page has to be in front first, because a box on a hidden page cannot hold the
            // focus.
            dlg.PageCtrl->setCurrentWidget(dlg.tabMore);
            dlg.edtDeviceOutputLimit->setFocus();
            // Selecting everything makes the typed digits replace the 1000000 already there
            // instead of joining it.
            dlg.edtDeviceOutputLimit->selectAll();
            QTest::keyClicks(dlg.edtDeviceOutputLimit, typed);
            // Return is pressed with the caret still in the box, so the value has to be brought
            // into range by the answer itself and not by leaving the box.
            QTest::keyClick(KeyTarget(&dlg), Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(mrOk));
        // Read only after exec() has returned with OK. The structure still holds the old limit
        // until this call.
        dlg.TakeOptions(options);
        QCOMPARE(options.DeviceOutputLimit, value);
    }

    void tabWalksTheDesignOrder()
    {
        TfrmOptions dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The focus starts where the tab order does.
        QCOMPARE(QApplication::focusWidget(), dlg.btnFont);
        // Ten entries make nine presses of Tab, the last going round from Cancel to the Font
        // button. The limit boxes of the second page are not in the walk while that page is
        // hidden.
        const QList<QWidget*> order = {dlg.btnFont, dlg.chkReloadLastFile, dlg.chkStayOnTop, dlg.chkConfirmNonASM,
            dlg.chkAutoResetDevices, dlg.edtHaltCycles, dlg.chkIncludeHLTTime, dlg.btnOK, dlg.btnCancel, dlg.btnFont};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // This is why the font panel is missing from the walk although it stands right beside the
        // Font button.
        QCOMPARE(dlg.pnlFont->focusPolicy(), Qt::NoFocus);
    }

    // The option boxes sit at the right with their captions on the left; a click on either toggles.
    void captionOnTheLeftTogglesToo()
    {
        TfrmOptions dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCheckBox* c = dlg.chkStayOnTop;
        QVERIFY(!c->isChecked());
        // Six pixels in from the right edge lands on the box itself. The click below, four pixels
        // in from the left, lands on the caption. The state is checked after each step, so a click
        // that did nothing could not be hidden by the next one.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 6, c->height() / 2));
        QVERIFY(c->isChecked());
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        QVERIFY(!c->isChecked());
        QTest::keyClick(c, Qt::Key_Space);
        QVERIFY(c->isChecked());
    }

    void answersAreTheModalResults_data()
    {
        // One int column carries two kinds of answer. It works because the codes 0 and 1 are
        // smaller than any of the key codes used in the rows.
        QTest::addColumn<int>("key"); // 0: click Cancel, 1: click OK
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(mrOk);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(mrCancel);
        QTest::newRow("OK button") << 1 << int(mrOk);
        QTest::newRow("Cancel button") << 0 << int(mrCancel);
        // The key and its modifier are packed into one int: C is 0x43 and Alt is 0x08000000,
        // giving 0x08000043. The test splits them again with the modifier mask.
        QTest::newRow("Alt+C") << (Qt::Key_C | Qt::AltModifier).toCombined() << int(mrCancel);
    }
    void answersAreTheModalResults()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        TfrmOptions dlg;
        WhenShown(&dlg, [&] {
            if (key == 0 || key == 1)
                QTest::mouseClick(key ? dlg.btnOK : dlg.btnCancel, Qt::LeftButton);
            else
                QTest::keyClick(KeyTarget(&dlg), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        });
        // The result of exec() is compared directly, so the buttons and keys must close the dialog
        // with the application's own modal results.
        QCOMPARE(dlg.exec(), result);
    }

    // The box clamps when it is left and also when Enter answers OK with the caret still in it.
    void haltCyclesStayInRange_data()
    {
        // In the last row the minus and the point are dropped as they are typed and the digits
        // stay, so "-12.5" becomes 125. The value 100001 is one past the limit and must fall back
        // to 100000 on either way out.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("value");
        QTest::newRow("above, leaving") << "100001" << false << 100000;
        QTest::newRow("above, Enter") << "100001" << true << 100000;
        QTest::newRow("far above, Enter") << "99999999999" << true << 100000;
        QTest::newRow("the largest") << "100000" << true << 100000;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("minus and point refused") << "-12.5" << true << 125;
    }
    void haltCyclesStayInRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, value);
        TfrmOptions dlg;
        // Starts from a value that none of the rows expects, so a box that ignored the typing
        // would be noticed.
        dlg.edtHaltCycles->SetIntValue(1000);
        WhenShown(&dlg, [&] {
            dlg.edtHaltCycles->setFocus();
            dlg.edtHaltCycles->selectAll();
            QTest::keyClicks(dlg.edtHaltCycles, typed);
            if (!byEnter)
                QTest::keyClick(dlg.edtHaltCycles, Qt::Key_Tab);
            // After a Tab the focus is on the next control, so the target is looked up again here.
            // Return must still reach the OK button from there.
            QTest::keyClick(KeyTarget(&dlg), Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(mrOk));
        QCOMPARE(dlg.edtHaltCycles->IntValue(), value);
    }

    void panelShowsTheFontNameInTheFont()
    {
        TfrmOptions dlg;
        QFont courier(QStringLiteral("Courier New"), 10);
        courier.setStyleHint(QFont::TypeWriter);
        dlg.SetPanelFont(courier);
        dlg.show();
        QCOMPARE(dlg.pnlFont->text(), QStringLiteral("Courier New"));
        // A QFont keeps the family that was asked for, even when another face is used to draw it.
        // The name and the font therefore compare equal on a machine without Courier New.
        QCOMPARE(dlg.pnlFont->font(), courier);
        QCOMPARE(dlg.PanelFont(), courier);
        // The machine need not have Courier New: it is written in a fixed-pitch stand-in.
        const QFontMetrics m(dlg.pnlFont->font());
        // A narrow and a wide letter have the same advance only in a fixed-pitch face, so this
        // tests the face really used and not the name.
        QCOMPARE(m.horizontalAdvance(QLatin1Char('i')), m.horizontalAdvance(QLatin1Char('W')));
        // A big font widens the panel rather than cutting its name.
        dlg.SetPanelFont(Mono(24, true));
        // The dialog is already visible, so FormShow is called by hand to have the new font taken
        // into account before the panel is measured.
        dlg.FormShow();
        QVERIFY(dlg.pnlFont->width() >= dlg.pnlFont->sizeHint().width());
        QVERIFY(dlg.pnlFont->height() >= dlg.pnlFont->sizeHint().height());
    }

    void pickingAFontChangesThePanel()
    {
        TfrmOptions dlg;
        dlg.SetPanelFont(Mono(10));
        dlg.show();
        QFont seen;
        WhenFontDialogShows([&](QFontDialog* fd) {
            // Read before the new font is set, so it holds what the dialog opened with. The
            // references captured here are good because btnFontClick returns only after the dialog
            // has closed.
            seen = fd->currentFont();
            fd->setCurrentFont(Mono(14, true));
            ClickFontDialog(fd, QDialogButtonBox::Ok);
        });
        dlg.btnFontClick();
        QCOMPARE(seen.family(), QStringLiteral("DejaVu Sans Mono")); // preset to the panel's font
        QCOMPARE(seen.pointSize(), 10);
        QCOMPARE(dlg.pnlFont->text(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(dlg.PanelFont().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(dlg.PanelFont().pointSize(), 14);
        QVERIFY(dlg.PanelFont().bold());
        // Mono() sets no hint, so the fixed-pitch hint has to come from the code that takes the
        // pick over. It keeps a later fallback to another face fixed-pitch.
        QCOMPARE(dlg.PanelFont().styleHint(), QFont::TypeWriter);
    }

    // OK on the font dialog without touching it gives the font back as it was: same size, no slant or
    // weight that was not there, and a fixed-pitch stand-in for a family the machine lacks.
    void untouchedPickKeepsTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("regular") << "DejaVu Sans Mono" << 10 << false << false;
        QTest::newRow("bold") << "DejaVu Sans Mono" << 12 << true << false;
        QTest::newRow("bold italic") << "DejaVu Sans Mono" << 9 << true << true;
        QTest::newRow("a family the machine lacks") << "Courier New" << 10 << false << false;
    }
    void untouchedPickKeepsTheFont()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFont font(family, points);
        font.setStyleHint(QFont::TypeWriter);
        font.setBold(bold);
        font.setItalic(italic);
        TfrmOptions dlg;
        dlg.SetPanelFont(font);
        dlg.show();
        WhenFontDialogShows([](QFontDialog* fd) { ClickFontDialog(fd, QDialogButtonBox::Ok); });
        dlg.btnFontClick();
        const QFont picked = dlg.PanelFont();
        QCOMPARE(picked.pointSize(), points);
        QCOMPARE(picked.bold(), bold);
        QCOMPARE(picked.italic(), italic);
        if (family != QLatin1String("Courier New"))
            QCOMPARE(picked.family(), family);
        QVERIFY2(QFontDatabase::isFixedPitch(picked.family()), qPrintable(picked.family()));
    }

    void cancellingThePickLeavesThePanel()
    {
        TfrmOptions dlg;
        dlg.SetPanelFont(Mono(10));
        dlg.show();
        WhenFontDialogShows([](QFontDialog* fd) {
            // A different font is chosen before Escape, so the test would fail if the panel
            // followed the choice while the dialog was open.
            fd->setCurrentFont(Mono(20, true));
            QTest::keyClick(fd, Qt::Key_Escape);
        });
        dlg.btnFontClick();
        QCOMPARE(dlg.PanelFont(), Mono(10));
        QCOMPARE(dlg.pnlFont->text(), QStringLiteral("DejaVu Sans Mono"));
    }

    // The font dialog lists fixed-pitch families only: the proportional ones of the machine are absent.
    void fontDialogOffersFixedPitchOnly()
    {
        TfrmOptions dlg;
        dlg.show();
        QStringList offered;
        WhenFontDialogShows([&](QFontDialog* fd) {
            // The dialog has several lists, among them those for styles and sizes. The one with
            // the families is recognised by an entry known to be in it.
            for (QListView* list : fd->findChildren<QListView*>()) {
                QStringList rows;
                for (int r = 0; r < list->model()->rowCount(); ++r)
                    rows << list->model()->index(r, 0).data().toString();
                if (rows.contains(QStringLiteral("DejaVu Sans Mono")))
                    offered = rows;
            }
            ClickFontDialog(fd, QDialogButtonBox::Cancel);
        });
        dlg.btnFontClick();
        // Without this check an empty list would pass everything below, since the loop would have
        // nothing to test.
        QVERIFY(!offered.isEmpty());
        // The match is on the whole entry, so "DejaVu Sans Mono" does not count as its
        // proportional relative.
        QVERIFY(!offered.contains(QStringLiteral("DejaVu Sans")));
        for (const QString& family : offered)
            QVERIFY2(QFontDatabase::isFixedPitch(family), qPrintable(family));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
