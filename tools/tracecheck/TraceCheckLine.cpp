// SPDX-License-Identifier: MIT
#include "TraceCheckLine.h"

#include "Catalogue.h"
#include "FileError.h"
#include "FileReading.h"
#include "StrokeFile.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace suminosuke {

namespace {

// A case line that cannot be used; the text says why, in Japanese.
struct BadCase : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Just enough JSON for the case lines: objects, arrays, numbers, strings.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // Looks a name up in order of appearance, so the first of two equal names wins. The result is
    // null when the name is absent or the value is not an object, whose members stay empty. The
    // pointer leads into this Json and holds only while that lives unchanged.
    const Json* member(std::string_view name) const
    {
        for (const auto& [key, value] : members) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
};

// Recursive-descent reader over one line. pos_ is the next unread byte and never passes the end of
// text_. The text is viewed, not copied, so it must outlive the reader. A fault leaves through
// fail as BadCase.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    Json document()
    {
        Json value = read(0);
        // Only blanks may follow the value; without this test a line such as {} {} would pass as
        // its first object.
        skipBlanks();
        if (pos_ != text_.size())
            fail("JSON の値のあとに余分な文字があります");
        return value;
    }

private:
    // Deeper than a case ever nests; bounds the recursion on hostile input.
    static constexpr int MaxDepth = 16;

    Json read(int depth)
    {
        // A case needs depth 4 at most: the root object is 0, before 1, a stroke 2, a point 3 and
        // its number 4.
        if (depth > MaxDepth)
            fail("JSON の入れ子が深すぎます");
        skipBlanks();
        if (pos_ == text_.size())
            fail("JSON が途中で終わっています");
        const char c = text_[pos_];
        Json value;
        if (c == '{') {
            value.kind = Json::Kind::Object;
            ++pos_;
            if (take('}'))
                return value;
            // A comma commits to another member, so {"a":1,} fails at the missing name. In the
            // array loop below [1,] fails too: read takes the bracket for a number and gets an
            // empty token.
            do {
                skipBlanks();
                if (pos_ == text_.size() || text_[pos_] != '"')
                    fail("JSON のオブジェクトの名前がありません");
                std::string key = string();
                if (!take(':'))
                    fail("JSON の名前のあとに「:」がありません");
                value.members.emplace_back(std::move(key), read(depth + 1));
            } while (take(','));
            if (!take('}'))
                fail("JSON のオブジェクトが「}」で閉じていません");
        } else if (c == '[') {
            value.kind = Json::Kind::Array;
            ++pos_;
            if (take(']'))
                return value;
            do
                value.items.push_back(read(depth + 1));
            while (take(','));
            if (!take(']'))
                fail("JSON の配列が「]」で閉じていません");
        } else if (c == '"') {
            value.kind = Json::Kind::String;
            value.text = string();
        } else if (literal("true") || literal("false")) {
            // Only the kind is kept, which is enough for ReadTrace and answer to refuse a Bool
            // where they need something else.
            value.kind = Json::Kind::Bool;
        } else if (literal("null")) {
            value.kind = Json::Kind::Null;
        } else {
            // Whatever starts no other value is tried as a number, so numberValue also reports
            // stray characters.
            value.kind = Json::Kind::Number;
            value.number = numberValue();
        }
        return value;
    }

    double numberValue()
    {
        const std::size_t start = pos_;
        // Gathers every character that can occur in a number and leaves the judgement to strtod.
        // For 1-2 the token is all of 1-2, strtod stops after the 1, and the comparison with the
        // token's end refuses it.
        while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
        // strtod needs a terminating null, which a string_view does not promise, hence the copy.
        const std::string token(text_.substr(start, pos_ - start));
        if (token.empty())
            fail("JSON に読めない文字があります");
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size())
            fail("JSON の数「" + token + "」が読めません");
        return value;
    }

    // Expects pos_ on the opening quote. Bytes outside escapes are copied as they are, so kanji in
    // UTF-8 come through unchanged.
    std::string string()
    {
        ++pos_; // the opening quote
        std::string result;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            // The character after a backslash is consumed here, so an escaped quote does not end
            // the loop. A backslash that ends the line leaves pos_ at the end, which is reported
            // below as an unclosed string.
            if (c == '\\') {
                if (pos_ == text_.size())
                    break;
                c = text_[pos_++];
                if (c == 'u') {
                    // Escaped characters are never needed here; kept as a replacement mark.
                    pos_ = std::min(text_.size(), pos_ + 4);
                    result += "\xEF\xBF\xBD";
                    continue;
                }
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'b' ? '\b' : c == 'f' ? '\f' : c;
            }
            result += c;
        }
        if (pos_ == text_.size())
            fail("JSON の文字列が「\"」で閉じていません");
        ++pos_;
        return result;
    }

    // Moves pos_ only on a full match, so read can try one word after another from the same place.
    // In truex the x stays unread and the caller refuses it.
    bool literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    bool take(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
    }

    [[noreturn]] void fail(const std::string& problem) const { throw BadCase(problem); }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Turns one JSON stroke into a trace; what names the stroke at the start of the error texts. An
// empty array gives an empty trace, which is left to the checker.
StrokeTrace ReadTrace(const Json& value, const std::string& what)
{
    if (value.kind != Json::Kind::Array)
        throw BadCase(what + "が点の配列ではありません");
    StrokeTrace trace;
    trace.reserve(value.items.size());
    for (const Json& point : value.items) {
        if (point.kind != Json::Kind::Array || point.items.size() < 3 || point.items.size() > 4)
            throw BadCase(what + "の点が [x,y,t] の形ではありません");
        // The kinds are tested before a number is used, because a Json of another kind has number
        // 0 and would pass for a coordinate.
        for (const Json& n : point.items) {
            if (n.kind != Json::Kind::Number)
                throw BadCase(what + "の点に数でないものがあります");
        }
        TracePoint p;
        p.x = point.items[0].number;
        p.y = point.items[1].number;
        p.t = point.items[2].number;
        if (point.items.size() == 4)
            p.pressure = point.items[3].number;
        trace.push_back(p);
    }
    return trace;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Goes from file to tables to model; the tables must be filled before StrokeModelOf reads them.
// Each call reads the file anew, and TraceCheckSession keeps the result.
StrokeModel ModelFromFolder(const std::string& folder, const std::string& kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (kanji == entry.kanji) {
            const std::string name = StrokeFileName(entry);
            auto tables = std::make_unique<StrokeTables>();
            ReadStrokeText(ReadRegularFile(folder + "/" + name, MaxStrokeFileBytes), name, *tables);
            return StrokeModelOf(*tables);
        }
    }
    throw FileError("「" + kanji + "」は墨乃介の漢字ではありません。");
}

TraceCheckSession::TraceCheckSession(ModelSource source, WritingMode mode) : source_(std::move(source)), mode_(mode) {}

// Asks the source only for a kanji not yet in models_. If the source throws, nothing is stored and
// the next line with that kanji tries again. References into a std::map survive later insertions,
// so the result holds as long as the session.
const StrokeModel& TraceCheckSession::model(const std::string& kanji)
{
    const auto found = models_.find(kanji);
    if (found != models_.end())
        return found->second;
    return models_.emplace(kanji, source_(kanji)).first->second;
}

std::string TraceCheckSession::answer(std::string_view line)
{
    try {
        const Json root = JsonReader(line).document();
        if (root.kind != Json::Kind::Object)
            throw BadCase("行が JSON のオブジェクトではありません");
        const Json* kanji = root.member("kanji");
        const Json* before = root.member("before");
        const Json* trace = root.member("trace");
        if (kanji == nullptr || kanji->kind != Json::Kind::String)
            throw BadCase("「kanji」がありません");
        if (trace == nullptr)
            throw BadCase("「trace」がありません");
        if (before != nullptr && before->kind != Json::Kind::Array)
            throw BadCase("「before」が線の配列ではありません");
        const StrokeModel& strokes = model(kanji->text);
        // A new checker for each line keeps the cases independent; only the cached models carry
        // over.
        StrokeChecker checker(strokes, mode_);
        const std::size_t written = before != nullptr ? before->items.size() : 0;
        // One stroke must be left to judge: for a kanji of three strokes, before may hold none,
        // one or two. A missing before counts as none.
        if (written >= std::size_t(checker.strokeCount()))
            throw BadCase("「before」の線が " + std::to_string(written) + " 本あり、「" + kanji->text + "」の " +
                          std::to_string(checker.strokeCount()) + " 画に次の画が残っていません");
        // The earlier strokes go in first and in order, so that with two of them the trace is
        // checked as the third.
        for (std::size_t i = 0; i < written; ++i)
            checker.accept(ReadTrace(before->items[i], "「before」の " + std::to_string(i + 1) + " 本目"));
        const Judgement judgement = checker.check(ReadTrace(*trace, "「trace」"));
        return "{\"verdict\":\"" + std::string(VerdictName(judgement.verdict)) +
               "\",\"stroke\":" + std::to_string(judgement.stroke) + "}";
    } catch (const BadCase& bad) {
        // The message may quote the kanji or a number token from the input, so it is escaped to
        // keep the answer valid JSON.
        return "{\"error\":\"" + Escaped(bad.what()) + "\"}";
    } catch (const FileError& error) {
        return "{\"error\":\"" + Escaped(error.what()) + "\"}";
    }
}

} // namespace suminosuke
