/*
 * Polls every 5 ms for a visible modal message box, records what it shows and then answers it from
 * the queue. The timer keeps firing inside the box's own event loop, so a test can answer a box
 * while the call that opened it is still blocked.
 */
#include "tests/support/helper_dialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

TBoxAnswerer::TBoxAnswerer(std::deque<QMessageBox::StandardButton> answers) : FAnswers(std::move(answers))
{
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &TBoxAnswerer::Poll);
    FTimer.start();
}

void TBoxAnswerer::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    TBoxSeen seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.Buttons = box->standardButtons();
    if (QPushButton* def = box->defaultButton())
        seen.Default = box->standardButton(def);
    FSeen.push_back(seen);
    QAbstractButton* button = nullptr;
    if (!FAnswers.empty()) {
        button = box->button(FAnswers.front());
        FAnswers.pop_front();
    }
    // No button means an empty queue or a box without the queued button; in the second case the
    // answer is used up all the same.
    if (button)
        button->click();
    else
        QTest::keyClick(box, Qt::Key_Escape);
}
