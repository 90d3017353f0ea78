#include "app/Application.h"
#include "bridge/TextBridge.h"
#include <QAbstractEventDispatcher>
#include <QMessageBox>
#include <exception>

#ifndef VORTIK_VERSION
#define VORTIK_VERSION "0"
#endif

namespace {

// The core's messages are its 8-bit text, which names a character beyond
// Latin-1 by that character's UTF-8 bytes: show it as the person typed it.
QString MessageOf(const std::exception& e) { return ToQString(e.what()); }

} // namespace

QString ProgramVersion() { return QStringLiteral(VORTIK_VERSION); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ErrorBox = [](const QString& caption, const QString& message) {
        QMessageBox::critical(QApplication::activeWindow(), caption, message);
    };
    // The dispatcher of the main thread exists once the application object
    // does; aboutToBlock is only emitted by a loop that may wait, never by
    // ProcessMessages, so the hooks never run from inside a Run.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TApplication::DoIdle);
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

int TApplication::AddIdleHook(std::function<void()> fn)
{
    FIdleHooks.push_back({FNextHookId, std::move(fn)});
    return FNextHookId++;
}

void TApplication::RemoveIdleHook(int id)
{
    std::erase_if(FIdleHooks, [id](const THook& h) { return h.Id == id; });
}

void TApplication::DoIdle()
{
    // A hook that opens a modal box starts a nested loop, which would call
    // the hooks again before the first round is done.
    if (FInIdle)
        return;
    FInIdle = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FInIdle};
    // Hooks may add or remove hooks: walk a copy.
    const std::vector<THook> hooks = FIdleHooks;
    for (const THook& h : hooks) {
        try {
            if (h.Fn)
                h.Fn();
        } catch (const std::exception& e) {
            ShowException(MessageOf(e));
        } catch (...) {
            ShowException(QStringLiteral("Unknown error"));
        }
    }
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const QString& message)
{
    if (ErrorBox)
        ErrorBox(FTitle, message);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt itself must never see an exception: catch it here, report it, go on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(MessageOf(e));
    } catch (...) {
        ShowException(QStringLiteral("Unknown error"));
    }
    return false;
}
