/*
 * Watches for a visible modal window on a 5 ms timer, records it, and hands it to the next queued
 * action. Click and Key only build such actions; they do their work later, when Poll calls them
 * with the window.
 */
#include "tests/support/helper_modal.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

TModalAnswerer::TModalAnswerer()
{
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &TModalAnswerer::Poll);
    FTimer.start();
}

TModalAnswerer::TAction TModalAnswerer::Click(const QString& Caption)
{
    return [Caption](QWidget* Modal) {
        // The caption must match exactly once "&" is removed, so "&Go" is found as "Go" but not as
        // "go".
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
        QWidget* target = Modal->focusWidget() ? Modal->focusWidget() : Modal;
        QTest::keyClick(target, Qt::Key(Key));
    };
}

void TModalAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    TModalSeen seen;
    seen.ClassName = QString::fromLatin1(modal->metaObject()->className());
    seen.Title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        seen.Text = box->text();
    FSeen.push_back(seen);
    if (!FActions.empty()) {
        // Taken off the queue before it runs: an action may open another modal window, and the
        // nested Poll must then find the next action at the front.
        TAction action = std::move(FActions.front());
        FActions.pop_front();
        action(modal);
    } else if (qobject_cast<QMessageBox*>(modal)) {
        QTest::keyClick(modal, Qt::Key_Escape);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(2); // Stop, Cancel
    }
}
