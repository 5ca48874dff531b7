// SPDX-License-Identifier: MIT
#pragma once

#include "Clock.h"
#include "StrokeRenderer.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace suminosuke::test {

// Runs each test in a fresh temporary working directory, since the program
// opens its files by bare name.
class InTemporaryDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder of its own, made anew: a parameterised test's names hold
        // slashes, and a shared /tmp may hold another user's folder of the
        // same name.
        std::string name = "suminosuke-" + std::string(info->test_suite_name()) + "-" + info->name() + "-XXXXXX";
        std::replace(name.begin(), name.end(), '/', '_');
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        if (!::mkdtemp(path.data()))
            throw std::filesystem::filesystem_error("cannot make a folder for the test", path,
                                                    std::error_code(errno, std::generic_category()));
        directory_ = path;
        std::filesystem::current_path(directory_);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }

    static void writeFile(const std::string& name, const std::string& content)
    {
        std::ofstream(name, std::ios::binary) << content;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

inline std::string format(double value)
{
    std::ostringstream out;
    out.precision(6);
    out << value;
    return out.str();
}

// Writes every drawing call into a shared log as one line of text, numbers
// to six significant digits.
class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(std::vector<std::string>& log) : log_(log) {}

    void setBackColour(int colour) override { log_.push_back("back " + std::to_string(colour)); }
    void setFillColour(int colour) override { log_.push_back("fill " + std::to_string(colour)); }
    void setFillSolid() override { log_.push_back("solid"); }
    void drawLine(double x1, double y1, double x2, double y2, int colour) override
    {
        log_.push_back("line " + format(x1) + " " + format(y1) + " " + format(x2) + " " + format(y2) + " " +
                       std::to_string(colour));
    }
    void drawCircle(double x, double y, double radius) override
    {
        log_.push_back("circle " + format(x) + " " + format(y) + " " + format(radius));
    }
    void drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                 double aspect) override
    {
        log_.push_back("arc " + format(x) + " " + format(y) + " " + format(radius) + " " + std::to_string(colour) +
                       " " + format(startAngle) + " " + format(endAngle) + " " + format(aspect));
    }

private:
    std::vector<std::string>& log_;
};

// A front end's time that never waits: each wait is logged, its due time
// kept, and the time moves on to it, plus a lateness that a real timer may
// show.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::vector<std::string>& log, Duration start = std::chrono::seconds(1))
        : log_(log), now_(start)
    {
    }

    Duration now() override { return now_; }
    void waitUntil(Duration due)
    {
        log_.push_back("wait");
        dues.push_back(due);
        now_ = std::max(now_, due) + lateness;
    }

    void advance(Duration by) { now_ += by; }

    std::vector<Duration> dues;
    Duration lateness{0};

private:
    std::vector<std::string>& log_;
    Duration now_;
};

// Drives a drawing as a front end's timer would, one dot a call, waiting on
// the clock for the time that each call says, until the drawing is done:
// the log shows a wait after every dot.
inline void DrawRecords(StrokeRenderer& renderer, FakeClock& clock)
{
    while (const NextCall next = renderer.advance(clock.now(), 1))
        clock.waitUntil(*next);
}

} // namespace suminosuke::test
