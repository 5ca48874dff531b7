// SPDX-License-Identifier: MIT
#include "KanjiVgFile.h"

#include "Catalogue.h"
#include "FileError.h"
#include "StrokeCorrections.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace suminosuke {

namespace {

// A group of the file that holds the parts we read, with the depth of its
// start tag.
struct OpenGroup {
    bool inside = false;
    // Means something only while inside is true.
    int depth = 0;
};

// The origin of a stroke number's text, from transform="matrix(a b c d e f)".
Point TextOrigin(const QString& transform, const std::string& fileName)
{
    // Group 1 is the text between the parentheses.
    static const QRegularExpression matrix(QStringLiteral(R"(^\s*matrix\(([^)]*)\)\s*$)"));
    const QRegularExpressionMatch match = matrix.match(transform);
    const QStringList values =
        match.hasMatch() ? match.captured(1).split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                   Qt::SkipEmptyParts)
                         : QStringList();
    // Both flags stay false unless there are exactly six values, so a missing matrix, a wrong
    // count and a bad number all end in the same error. "matrix(1 0 0 1 10.5 20)" gives the point
    // 10.5, 20.
    bool xOk = false, yOk = false;
    const Point origin = values.size() == 6 ? Point{values[4].toDouble(&xOk), values[5].toDouble(&yOk)} : Point{};
    if (!xOk || !yOk)
        throw FileError("「" + fileName + "」の書き順の番号の位置「" + transform.toStdString() +
                                      "」が読めません。");
    return origin;
}

} // namespace

// The name is the code point in lower-case hex, padded to five digits: 一 (U+4E00) gives
// "04e00.svg". Counting in UCS-4 lets a kanji that UTF-16 writes as a surrogate pair pass as one
// character.
std::string KanjiVgFileName(const std::string& kanji)
{
    const QList<uint> codePoints = QString::fromStdString(kanji).toUcs4();
    if (codePoints.size() != 1)
        throw std::invalid_argument("「" + kanji + "」は一文字ではありません。");
    return QStringLiteral("%1.svg").arg(codePoints.front(), 5, 16, QLatin1Char('0')).toStdString();
}

// Walks the XML once, collecting strokes and numbers in document order. Only their counts are
// compared at the end; nothing here checks that a number sits beside its own stroke.
KanjiDrawing ReadKanjiVg(const std::string& path)
{
    const std::string fileName = std::filesystem::path(path).filename().string();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("「" + fileName + "」が見つかりません。");

    KanjiDrawing drawing;
    QXmlStreamReader xml(&file);
    // The kvg: prefix is declared only in the file's DTD.
    xml.setNamespaceProcessing(false);
    OpenGroup strokePaths, strokeNumbers;
    int depth = 0;
    // atEnd() is also true after a parse error, which is why hasError() has to be asked after the
    // loop.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Compared before depth goes down, while it is still the level of the closing element.
            // With the group opened at depth 3, the end of a group nested at 4 leaves it open and
            // the end at 3 closes it.
            if (strokePaths.inside && depth == strokePaths.depth)
                strokePaths.inside = false;
            if (strokeNumbers.inside && depth == strokeNumbers.depth)
                strokeNumbers.inside = false;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"g") {
            const QStringView id = attributes.value(QStringLiteral("id"));
            if (id.startsWith(u"kvg:StrokePaths_"))
                strokePaths = {true, depth};
            else if (id.startsWith(u"kvg:StrokeNumbers_"))
                strokeNumbers = {true, depth};
        } else if (name == u"path" && strokePaths.inside) {
            // A path without a "d" still adds an empty string, so it counts as a stroke.
            drawing.strokes.push_back(attributes.value(QStringLiteral("d")).toString().toStdString());
        } else if (name == u"text" && strokeNumbers.inside) {
            const Point origin = TextOrigin(attributes.value(QStringLiteral("transform")).toString(), fileName);
            // A child element inside the text makes readElementText raise an error in the reader,
            // which ends the loop and is reported below.
            drawing.numbers.push_back({origin, xml.readElementText().trimmed().toStdString()});
            --depth; // readElementText consumed the end tag
        }
    }
    // Checked before the counts, so a file that breaks off early is reported as bad XML and not as
    // a mismatch.
    if (xml.hasError())
        throw FileError("「" + fileName + "」の" + std::to_string(xml.lineNumber()) +
                                      "行目が正しくありません：" + xml.errorString().toStdString());
    if (drawing.strokes.empty())
        throw FileError("「" + fileName + "」に線がありません。");
    if (drawing.numbers.size() != drawing.strokes.size())
        throw FileError("「" + fileName + "」の書き順の番号が" + std::to_string(drawing.numbers.size()) +
                                      "個あり、線の数" + std::to_string(drawing.strokes.size()) + "と合いません。");
    return drawing;
}

// The first failure ends the run by exception, and stroke files written before it stay in outDir.
void ConvertCatalogue(const std::string& kanjivgDir, const std::string& outDir)
{
    std::filesystem::create_directories(outDir);
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const std::string svgName = KanjiVgFileName(entry.kanji);
        KanjiDrawing drawing = ReadKanjiVg((std::filesystem::path(kanjivgDir) / svgName).string());
        std::string text;
        try {
            CorrectStrokes(entry.kanji, drawing);
            text = StrokeFileText(drawing);
        } catch (const std::invalid_argument& fault) {
            // The faults caught here do not name the file, so its name is added. A FileError from
            // ReadKanjiVg already has it and passes straight through.
            throw FileError("「" + svgName + "」の" + fault.what());
        }
        const std::string memName = StrokeFileName(entry);
        std::ofstream out(std::filesystem::path(outDir) / memName, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes what is still buffered, so the test after it catches a failed open, a
        // failed write and a failed flush alike.
        out.close();
        if (!out)
            throw FileError("「" + memName + "」を書けません。");
    }
}

} // namespace suminosuke
