#pragma once
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <vector>

// What a message box showed before it was answered.
struct TBoxSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Answers modal message boxes the way a person would, by clicking a button,
// one queued answer per box, and records what each box showed. A box that
// appears when no answer is queued is answered with Escape.
class TBoxAnswerer : public QObject {
public:
    explicit TBoxAnswerer(std::deque<QMessageBox::StandardButton> answers = {});
    void Queue(QMessageBox::StandardButton answer) { FAnswers.push_back(answer); }
    const std::vector<TBoxSeen>& Seen() const { return FSeen; }
    int Count() const { return static_cast<int>(FSeen.size()); }
    const TBoxSeen& Last() const { return FSeen.back(); }

private:
    void Poll();
    std::deque<QMessageBox::StandardButton> FAnswers;
    std::vector<TBoxSeen> FSeen;
    QTimer FTimer;
};
