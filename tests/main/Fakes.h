// SPDX-License-Identifier: MIT
#pragma once

// Stand-ins for the platform services, for driving Form1 in-process.

#include "Clock.h"
#include "DrawingTimer.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace suminosuke::testing {

// A drawing's driver that counts the renderer's pauses (one after every
// dot), so that a test can tell how far a drawing has come. The manual one
// runs a drawing through at once, its time jumping to each due time; the
// real one drives it from the program's timer on the event loop, as the
// program does.
class CountingClock : public DrawingDriver {
public:
    int waits = 0;
    // Runs after every dot; the count is already up.
    std::function<void()> onWait;

    void setDrawing(Advance advance) override { drawing_ = std::move(advance); }

protected:
    // One dot a call, so that every dot is counted.
    std::optional<Duration> advance(Duration upTo, long long maxDots)
    {
        std::optional<Duration> next;
        for (long long dot = 0; dot < maxDots && drawing_; ++dot) {
            next = drawing_(upTo, 1);
            if (!next || (last_ && *next == *last_)) {
                last_ = next;
                break;
            }
            last_ = next;
            ++waits;
            if (onWait)
                onWait();
            if (*next > upTo)
                break;
        }
        return next;
    }

    Advance drawing_;
    std::optional<Duration> last_;
};

class ManualClock : public CountingClock {
public:
    Duration now() override { return now_; }
    void run() override
    {
        if (running_)
            return;
        running_ = true;
        while (const std::optional<Duration> next = advance(now_, 1))
            now_ = std::max(now_, *next);
        running_ = false;
    }

private:
    Duration now_{0};
    bool running_ = false;
};

class RealClock : public CountingClock {
public:
    RealClock()
    {
        timer_.setDrawing([this](Duration upTo, long long maxDots) { return advance(upTo, maxDots); });
    }
    Duration now() override { return clock_.now(); }
    void run() override { timer_.run(); }

private:
    ElapsedClock clock_;
    DrawingTimer timer_{clock_};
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
