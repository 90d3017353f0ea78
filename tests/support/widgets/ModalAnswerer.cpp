/*
 * A 5 ms timer looks for the active modal window, and the first sighting of one in scope is
 * recorded and answered with the front action of the queue, or with a give-up answer when the
 * queue is empty. Modal windows run their own event loop, in which the timer goes on firing while
 * the test waits in the call that opened the window. FAnswered marks the window already recorded
 * until the event filter sees it hide, so later polls act on it only when more actions are queued.
 */
#include "tests/support/widgets/ModalAnswerer.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTest>

namespace {

// The button a person who gives up presses: Cancel, or Stop on the HLT dialog.
QAbstractButton* GiveUpButton(QWidget* Modal)
{
    // The search covers nested children, and "&Cancel" matches as "Cancel"; a hidden button is
    // passed over, as a person could not press it.
    for (QAbstractButton* b : Modal->findChildren<QAbstractButton*>()) {
        const QString caption = b->text().remove(QLatin1Char('&'));
        if (b->isVisible() && (caption == QLatin1String("Cancel") || caption == QLatin1String("Stop")))
            return b;
    }
    return nullptr;
}

} // namespace

TModalAnswerer::TModalAnswerer(TScope Scope) : FScope(Scope)
{
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &TModalAnswerer::Poll);
    FTimer.start();
}

TModalAnswerer::TModalAnswerer(const char* ClassName) : TModalAnswerer(AnyWindow)
{
    // A class name takes precedence over FScope in InScope, so the AnyWindow passed on here has no
    // effect unless the name is empty.
    FClassName = QLatin1String(ClassName);
}

TModalAnswerer::TModalAnswerer(std::initializer_list<QMessageBox::StandardButton> Buttons)
    : TModalAnswerer(MessageBoxes)
{
    for (const QMessageBox::StandardButton b : Buttons)
        Queue(b);
}

void TModalAnswerer::Queue(QMessageBox::StandardButton Button)
{
    Queue([Button](QWidget* Modal) {
        auto* box = qobject_cast<QMessageBox*>(Modal);
        if (QAbstractButton* b = box ? box->button(Button) : nullptr)
            b->click();
        else // a button the box does not have: the person gives up
            QTest::keyClick(Modal, Qt::Key_Escape);
    });
}

TModalAnswerer::TAction TModalAnswerer::Click(const QString& Caption)
{
    return [Caption](QWidget* Modal) {
        for (QAbstractButton* b : Modal->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == Caption) {
                b->click();
                return;
            }
        qWarning("no button \"%s\" on the modal window", qPrintable(Caption));
    };
}

TModalAnswerer::TAction TModalAnswerer::Key(int Key)
{
    return [Key](QWidget* Modal) {
        // Keys go to the child that has the window's focus, as typed ones would, and to the window
        // itself when no child has it.
        QWidget* target = Modal->focusWidget() ? Modal->focusWidget() : Modal;
        QTest::keyClick(target, Qt::Key(Key));
    };
}

bool TModalAnswerer::InScope(QWidget* Modal) const
{
    // inherits() accepts subclasses too, so the name of a base class covers every window derived
    // from it.
    if (!FClassName.isEmpty())
        return Modal->inherits(qPrintable(FClassName));
    const bool box = qobject_cast<QMessageBox*>(Modal);
    switch (FScope) {
    case MessageBoxes: return box;
    case Dialogs: return !box && qobject_cast<QDialog*>(Modal);
    default: return true;
    }
}

void TModalAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !InScope(modal))
        return;
    // A window still up after its answer is the test's own business, unless it queued more for it.
    if (modal == FAnswered && FActions.empty())
        return;
    if (modal != FAnswered) {
        TModalSeen seen;
        seen.ClassName = QString::fromLatin1(modal->metaObject()->className());
        seen.Title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.Text = box->text();
            seen.Icon = box->icon();
            seen.Buttons = box->standardButtons();
            if (QPushButton* def = box->defaultButton())
                seen.Default = box->standardButton(def);
        }
        FSeen.push_back(seen);
        // Set before the action runs: a click may hide the window at once, and the filter clears
        // FAnswered only if it already points there. Set afterwards, it would make the next
        // showing look answered.
        FAnswered = modal;
        modal->installEventFilter(this);
    }
    if (!FActions.empty()) {
        // Taken off the queue before it is called, so an action may queue more, and Pending() no
        // longer counts it.
        TAction action = std::move(FActions.front());
        FActions.pop_front();
        action(modal);
    } else if (qobject_cast<QMessageBox*>(modal)) {
        QTest::keyClick(modal, Qt::Key_Escape);
    } else if (QAbstractButton* out = GiveUpButton(modal)) {
        out->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(2); // Cancel
    }
}

bool TModalAnswerer::eventFilter(QObject* Watched, QEvent* Event)
{
    // Shown again later (the HLT dialog at the next HLT), it is a new window to answer.
    if (Watched == FAnswered && Event->type() == QEvent::Hide) {
        Watched->removeEventFilter(this);
        FAnswered = nullptr;
    }
    return QObject::eventFilter(Watched, Event);
}
