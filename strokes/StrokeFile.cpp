// SPDX-License-Identifier: MIT
#include "StrokeFile.h"

#include "DecimalNumber.h"
#include "FileError.h"
#include "FileReading.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace suminosuke {
namespace {

// Names a field for messages: the header, a field of the n-th stroke record
// or of the n-th caption record.
struct FieldName {
    enum Section { Header, Stroke, Caption } section;
    int record;
    const char* name;
};

std::string Describe(const FieldName& field)
{
    if (field.section == FieldName::Header)
        return "先頭の数";
    const char* section = field.section == FieldName::Stroke ? "番目の線の " : "番目の説明の ";
    return std::to_string(field.record) + section + field.name;
}

// A piece of the file as it appears in a message.
std::string quoted(std::string_view text) { return QuotedBytes(text, 40); }

// A number as the file writes it: an optional sign, digits, and an optional
// fraction after a point; at least one digit.
struct Decimal {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

std::optional<Decimal> SplitDecimal(std::string_view token)
{
    Decimal number;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        number.negative = token[i] == '-';
        ++i;
    }
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return token.substr(start, i - start);
    };
    number.whole = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        number.fraction = digits();
    }
    if (i != token.size() || (number.whole.empty() && number.fraction.empty()))
        return std::nullopt;
    return number;
}

std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Reads the fields of a stroke file one after the other, each as the type
// its position calls for, and keeps count of the lines for messages.
class FieldReader {
public:
    FieldReader(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName)
    {
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        if (text_.substr(0, byteOrderMark.size()) == byteOrderMark)
            pos_ = byteOrderMark.size();
    }

    // Any number within the range of a 32-bit floating-point field.
    double number(const FieldName& field)
    {
        const std::string_view token = numberToken(field);
        const auto parts = SplitDecimal(token);
        if (!parts)
            failNotANumber(token, field);
        // More digits than FLT_MAX has: too large for the field, whatever follows.
        if (WithoutLeadingZeros(parts->whole).size() > 39)
            failTooLarge(token, field);
        double value = 0;
        const char* first = token.data() + (token.front() == '+' ? 1 : 0);
        const auto result = DecimalFromChars(first, token.data() + token.size(), value);
        if (result.ec == std::errc::result_out_of_range)
            value = parts->negative ? -0.0 : 0.0; // below the smallest double: as good as 0
        else if (result.ec != std::errc() || result.ptr != token.data() + token.size())
            failNotANumber(token, field);
        if (!(std::fabs(value) <= FLT_MAX))
            failTooLarge(token, field);
        return value;
    }

    // A coordinate or radius in file units, within MaxFileCoordinate. With
    // endMarkEnds, EndMark passes as it is: it ends the stroke section.
    float coordinate(const FieldName& field, bool endMarkEnds = false)
    {
        const double value = number(field);
        if (endMarkEnds && static_cast<float>(value) == EndMark)
            return EndMark;
        if (std::fabs(value) > MaxFileCoordinate)
            fail("座標" + quoted(token_) + "は " + std::to_string(-int(MaxFileCoordinate)) + " から " +
                     std::to_string(int(MaxFileCoordinate)) + " までの範囲にありません",
                 field);
        return static_cast<float>(value);
    }

    // A whole number within [lowest, highest]; a fraction of zeros is allowed.
    long long whole(const FieldName& field, long long lowest, long long highest)
    {
        const std::string_view token = numberToken(field);
        const auto parts = SplitDecimal(token);
        if (!parts)
            failNotANumber(token, field);
        if (parts->fraction.find_first_not_of('0') != std::string_view::npos)
            fail("整数のはずのところに" + quoted(token) + "があります", field);
        const std::string_view digits = WithoutLeadingZeros(parts->whole);
        long long value = 0;
        if (digits.size() > 18)
            failOutOfRange(token, lowest, highest, field);
        if (!digits.empty())
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (parts->negative)
            value = -value;
        if (value < lowest || value > highest)
            failOutOfRange(token, lowest, highest, field);
        return value;
    }

    // A text in double quotes (commas and line ends inside belong to it), or
    // one running to the next comma or line end, without the blanks around it.
    std::string text(const FieldName& field)
    {
        skipBlanks();
        fieldLine_ = line_;
        if (pos_ == text_.size())
            failEnd(field);
        if (text_[pos_] == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos) {
                advanceTo(text_.size());
                failEnd(field);
            }
            std::string value(text_.substr(pos_ + 1, close - pos_ - 1));
            advanceTo(close + 1);
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
                fieldLine_ = line_;
                const std::size_t end = std::min(text_.find_first_of(",\r\n", pos_), text_.size());
                fail("「\"」で閉じた文字のあとに" + quoted(text_.substr(pos_, end - pos_)) + "があります", field);
            }
            skipSeparator();
            return value;
        }
        const std::size_t end = std::min(text_.find_first_of(",\r\n", pos_), text_.size());
        std::string_view value = text_.substr(pos_, end - pos_);
        while (!value.empty() && IsSpaceOrTab(value.back()))
            value.remove_suffix(1);
        pos_ = end;
        skipSeparator();
        return std::string(value);
    }

private:
    // The next number's characters: blanks and empty lines before it are
    // skipped, and it ends at a blank, a comma or a line end. The comma or
    // line end after it is taken as well.
    std::string_view numberToken(const FieldName& field)
    {
        for (;;) {
            skipBlanks();
            if (!atLineEnd())
                break;
            skipLineEnd();
        }
        fieldLine_ = line_;
        if (pos_ == text_.size())
            failEnd(field);
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpaceOrTab(text_[pos_]) && text_[pos_] != ',' && !atLineEnd())
            ++pos_;
        token_ = text_.substr(start, pos_ - start);
        skipSeparator();
        return token_;
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && IsSpaceOrTab(text_[pos_]))
            ++pos_;
    }

    bool atLineEnd() const { return pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r'); }

    // CR LF, LF and a lone CR each end a line.
    void skipLineEnd()
    {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    void skipSeparator()
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ',')
            ++pos_;
        else if (atLineEnd())
            skipLineEnd();
    }

    void advanceTo(std::size_t end)
    {
        while (pos_ < end) {
            if (atLineEnd())
                skipLineEnd();
            else
                ++pos_;
        }
    }

    [[noreturn]] void fail(const std::string& problem, const FieldName& field) const
    {
        throw FileError(Quoted(fileName_) + "の" + std::to_string(fieldLine_) + "行目が正しくありません：" +
                                       problem + "（" + Describe(field) + "）。");
    }

    [[noreturn]] void failNotANumber(std::string_view token, const FieldName& field) const
    {
        fail(token.empty() ? std::string("数のはずのところに何もありません")
                           : "数のはずのところに" + quoted(token) + "があります",
             field);
    }

    [[noreturn]] void failTooLarge(std::string_view token, const FieldName& field) const
    {
        fail(quoted(token) + "は大きすぎて扱えません", field);
    }

    [[noreturn]] void failOutOfRange(std::string_view token, long long lowest, long long highest,
                                     const FieldName& field) const
    {
        fail(quoted(token) + "は " + std::to_string(lowest) + " から " + std::to_string(highest) +
                 " までの範囲にありません",
             field);
    }

    [[noreturn]] void failEnd(const FieldName& field) const
    {
        const bool endsWithLineEnd = !text_.empty() && (text_.back() == '\n' || text_.back() == '\r');
        const int lastLine = endsWithLineEnd && line_ > 1 ? line_ - 1 : line_;
        throw FileError(Quoted(fileName_) + "は" + std::to_string(lastLine) + "行目で終わっています：" +
                                       Describe(field) + " がありません。");
    }

    std::string_view text_;
    const std::string& fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int fieldLine_ = 1;
    std::string_view token_;
};

// Thirds of a twip to the nearest whole twip, a half going up.
float ToTwips(float fileUnits)
{
    return static_cast<float>(std::floor(double(fileUnits) / FileUnitsPerTwip + 0.5));
}

void Convert(StrokeRecord& record)
{
    record.X1 = ToTwips(record.X1);
    record.Y1 = ToTwips(record.Y1);
    if (record.Shape != CircleMarkShape) { // a circle mark's X2 and Y2 are its angles
        record.X2 = ToTwips(record.X2);
        record.Y2 = ToTwips(record.Y2);
    }
    record.Radius = ToTwips(record.Radius);
    if (record.Aspect == 0)
        record.Aspect = 1;
}

} // namespace

long long DotsToDraw(const StrokeTables& tables, int records)
{
    long long dots = 0;
    for (int k = 1; k <= records; ++k) {
        const StrokeRecord& record = tables.stroke(k);
        if (IsGrownStroke(record))
            dots += TrailDots(record.X1, record.Y1, record.X2, record.Y2);
        if (IsConnector(record) && k < records)
            dots += TrailDots(tables.stroke(k + 1).X2, tables.stroke(k + 1).Y2, record.X2, record.Y2);
    }
    return dots;
}

void ReadStrokeText(std::string_view content, const std::string& fileName, StrokeTables& tables)
{
    using F = FieldName;
    FieldReader in(content, fileName);
    in.number({F::Header, 0, ""});

    int records = 0;
    for (int k = 1; k <= MaxStrokeRecords; ++k) {
        StrokeRecord& record = tables.stroke(k);
        const auto number = static_cast<std::int16_t>(in.whole({F::Stroke, k, "番号"}, INT16_MIN, INT16_MAX));
        record.X1 = in.coordinate({F::Stroke, k, "X1"}, true);
        if (record.X1 == EndMark)
            break; // the end slot keeps the rest of what it held
        record.Number = number;
        record.Y1 = in.coordinate({F::Stroke, k, "Y1"});
        record.X2 = in.coordinate({F::Stroke, k, "X2"});
        record.Y2 = in.coordinate({F::Stroke, k, "Y2"});
        record.Shape = static_cast<float>(in.number({F::Stroke, k, "Shape"}));
        record.Spare = static_cast<float>(in.number({F::Stroke, k, "Spare"}));
        record.Radius = in.coordinate({F::Stroke, k, "Radius"});
        record.Colour = static_cast<float>(in.number({F::Stroke, k, "Colour"}));
        record.Filled = static_cast<float>(in.number({F::Stroke, k, "Filled"}));
        record.Aspect = static_cast<float>(in.number({F::Stroke, k, "Aspect"}));
        Convert(record);
        records = k;
    }

    for (int j = 1; j <= MaxCaptionRecords; ++j) {
        CaptionRecord& caption = tables.caption(j);
        caption.First = static_cast<std::int32_t>(in.whole({F::Caption, j, "First"}, INT32_MIN, INT32_MAX));
        if (caption.First == EndMark)
            break;
        caption.Second = static_cast<std::int32_t>(in.whole({F::Caption, j, "Second"}, INT32_MIN, INT32_MAX));
        caption.Colour = static_cast<std::int32_t>(in.whole({F::Caption, j, "Colour"}, INT32_MIN, INT32_MAX));
        caption.Text = in.text({F::Caption, j, "Text"});
    }

    const long long dots = DotsToDraw(tables, records);
    if (dots > MaxDrawnDots)
        throw FileError(Quoted(fileName) + "は線が長すぎて描けません（点が " + std::to_string(dots) +
                                      " 個あります。" + std::to_string(MaxDrawnDots) + " 個まで）。");
}

std::string WorkingDirectoryStrokeFiles::read(const std::string& fileName)
{
    return ReadRegularFile(fileName, MaxStrokeFileBytes);
}

void LoadStrokeFile(const std::string& fileName, StrokeTables& tables)
{
    ReadStrokeText(WorkingDirectoryStrokeFiles().read(fileName), fileName, tables);
}

} // namespace suminosuke
