// SPDX-License-Identifier: MIT
#pragma once

// Stand-ins for the platform services, for driving Form1 in-process.

#include "Clock.h"
#include "EventLoopClock.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace suminosuke::testing {

// A clock that counts the waits, so that a test can tell how far a drawing
// has come. The manual one jumps to each due time at once; the event-loop
// one really waits, serving the window system as the program's clock does.
class CountingClock : public Clock {
public:
    int waits = 0;
    // Runs at every wait, before the clock waits; the count is already up.
    std::function<void()> onWait;

    void waitUntil(Duration due) override
    {
        ++waits;
        if (onWait)
            onWait();
        wait(due);
    }

protected:
    virtual void wait(Duration due) = 0;
};

class ManualClock : public CountingClock {
public:
    Duration now() override { return now_; }

protected:
    void wait(Duration due) override
    {
        if (due > now_)
            now_ = due;
    }

private:
    Duration now_{0};
};

class RealClock : public CountingClock {
public:
    Duration now() override { return clock_.now(); }

protected:
    void wait(Duration due) override { clock_.waitUntil(due); }

private:
    EventLoopClock clock_;
};

// Records every request; plays nothing.
class RecordingSound : public SoundService {
public:
    QStringList requests;
    // Runs at every request, after it is recorded.
    std::function<void(const QString&)> onPlay;

    void play(const QString& fileName) override
    {
        requests << fileName;
        if (onPlay)
            onPlay(fileName);
    }
};

// Answers from a script (OK when the script is empty) and records each box.
class ScriptedMessageBox : public MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
        int type;
    };
    std::vector<Shown> shown;
    std::deque<int> answers;

    int show(QWidget*, const QString& text, const QString& title, int type) override
    {
        shown.push_back({text, title, type});
        if (answers.empty())
            return AnswerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace suminosuke::testing
