/*
 * Keeps a string and its list of attribute runs in step while the text is edited, and turns the
 * pair into stored forms and back. An edit clips its range, splits the runs at both ends, swaps
 * the runs in between and merges again; the run lengths must add up to the string's length once it
 * is done. Writing starts from propertyList for both stored forms, and reading meets in
 * storageFromParts, which rebuilds the text through setAttributes, so loaded runs obey the same
 * rules as edited ones. Readers report bad input with an empty optional and a message in the error
 * argument.
 */
#include "platform/TextStorage.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"
#include "platform/PlistNumberKinds.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// These names are part of the stored data: changing one makes existing data read as if the entry
// were missing.
const QString textStringKey = QStringLiteral("string");
const QString textRunsKey = QStringLiteral("runs");
const QString textCodingStringKey = QStringLiteral("TS_string");
const QString textCodingRunsKey = QStringLiteral("TS_runs");

const QString runLengthKey = QStringLiteral("length");
const QString runFontKey = QStringLiteral("font");
const QString runSizeKey = QStringLiteral("size");
const QString runColorKey = QStringLiteral("color");
const QString runBackgroundKey = QStringLiteral("background");
const QString runKernKey = QStringLiteral("kern");
const QString runSlantKey = QStringLiteral("slant");
const QString runExpansionKey = QStringLiteral("expansion");

// Writes only what differs from a default-constructed TextAttributes, so a plain run of 5 units
// becomes just a length of 5. The reader fills the gaps from the same defaults, which means that
// changing a default in TextAttributes also changes how data already stored is read.
QVariantMap runPropertyList(const TextRun& run)
{
    const TextAttributes defaults;
    const TextAttributes& a = run.attributes;
    QVariantMap entry{{runLengthKey, qint64(run.length)}};
    if (a.fontName != defaults.fontName)
        entry.insert(runFontKey, a.fontName);
    if (a.fontSize != defaults.fontSize)
        entry.insert(runSizeKey, a.fontSize);
    // A colour that is set is written even if it looks like the default, because unset and set are
    // different attributes. It goes in as a Color variant, the exact type runColor asks for.
    if (a.foregroundColor)
        entry.insert(runColorKey, QVariant::fromValue(*a.foregroundColor));
    if (a.backgroundColor)
        entry.insert(runBackgroundKey, QVariant::fromValue(*a.backgroundColor));
    if (a.kern != defaults.kern)
        entry.insert(runKernKey, a.kern);
    if (a.obliqueness != defaults.obliqueness)
        entry.insert(runSlantKey, a.obliqueness);
    if (a.expansion != defaults.expansion)
        entry.insert(runExpansionKey, a.expansion);
    return entry;
}

// The real under the key; the fallback when missing, none (and an error) when it is not a
// finite number.
std::optional<double> runReal(const QVariantMap& entry, const QString& key, double fallback,
                              QString& error)
{
    const auto it = entry.constFind(key);
    if (it == entry.constEnd())
        return fallback;
    // A value of the wrong type becomes NaN, so the single check below refuses it together with
    // real NaNs and infinities.
    const double value = (isPlistInteger(*it) || isPlistReal(*it)) ? it->toDouble() : std::nan("");
    if (!std::isfinite(value)) {
        error = QStringLiteral("text run: \"%1\" is not a finite number").arg(key);
        return std::nullopt;
    }
    return value;
}

// The outer optional says whether reading worked, the inner one whether the run has a colour. A
// missing key is a success without a colour; an entry of another type is a failure with an error.
std::optional<std::optional<Color>> runColor(const QVariantMap& entry, const QString& key,
                                             QString& error)
{
    const auto it = entry.constFind(key);
    if (it == entry.constEnd())
        return std::optional<Color>();
    if (it->metaType() != QMetaType::fromType<Color>()) {
        error = QStringLiteral("text run: \"%1\" is not a colour").arg(key);
        return std::nullopt;
    }
    return std::optional<Color>(it->value<Color>());
}

std::optional<TextRun> runFromPropertyList(const QVariant& value, QString& error)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        error = QStringLiteral("text run: not a dictionary");
        return std::nullopt;
    }
    const QVariantMap entry = value.toMap();
    const QVariant length = entry.value(runLengthKey);
    // The extra test on unsigned values is there because one above INT64_MAX does not fit the
    // signed type that toLongLong returns.
    if (!isPlistInteger(length) || length.toLongLong() < 0 ||
        (length.typeId() == QMetaType::ULongLong && length.toULongLong() > quint64(INT64_MAX))) {
        error = QStringLiteral("text run: the length is not a whole number of 0 or more");
        return std::nullopt;
    }
    TextRun run;
    run.length = qsizetype(length.toLongLong());
    const TextAttributes defaults;
    TextAttributes& a = run.attributes;
    if (const auto font = entry.constFind(runFontKey); font != entry.constEnd()) {
        if (font->typeId() != QMetaType::QString) {
            error = QStringLiteral("text run: the font name is not a string");
            return std::nullopt;
        }
        a.fontName = font->toString();
    }
    // All six entries are read before any is checked, and each failure overwrites the message.
    // With both the size and the kern bad, the error names the kern.
    const auto size = runReal(entry, runSizeKey, defaults.fontSize, error);
    const auto kern = runReal(entry, runKernKey, defaults.kern, error);
    const auto slant = runReal(entry, runSlantKey, defaults.obliqueness, error);
    const auto expansion = runReal(entry, runExpansionKey, defaults.expansion, error);
    const auto color = runColor(entry, runColorKey, error);
    const auto background = runColor(entry, runBackgroundKey, error);
    if (!size || !kern || !slant || !expansion || !color || !background)
        return std::nullopt;
    a.fontSize = *size;
    a.kern = *kern;
    a.obliqueness = *slant;
    a.expansion = *expansion;
    a.foregroundColor = *color;
    a.backgroundColor = *background;
    return run;
}

// The text with the runs of a stored form, runs past the end cut off and uncovered text
// given the default attributes; none and an error for runs that are not such a list.
std::optional<TextStorage> storageFromParts(const QVariant& string, const QVariant& runs,
                                            QString& error)
{
    // An invalid variant, which is what a missing map entry yields, passes both type checks: no
    // string reads as empty text, and no runs leave the whole text with default attributes.
    if (string.isValid() && string.typeId() != QMetaType::QString) {
        error = QStringLiteral("text: the string is not a string");
        return std::nullopt;
    }
    if (runs.isValid() && runs.typeId() != QMetaType::QVariantList) {
        error = QStringLiteral("text: the runs are not an array");
        return std::nullopt;
    }
    TextStorage storage(string.toString());
    qsizetype covered = 0;
    for (const QVariant& entry : runs.toList()) {
        std::optional<TextRun> run = runFromPropertyList(entry, error);
        if (!run)
            return std::nullopt;
        // With 5 units of text and runs of 3 and 4, the second is cut to min(4, 2) = 2 and covered
        // ends at 5. Further runs get length 0, which setAttributes ignores, but they are still
        // parsed, so a malformed one past the end fails the whole text. As covered cannot pass the
        // text length, even a huge stored length does not overflow the sum.
        const qsizetype length = std::min(run->length, storage.length() - covered);
        storage.setAttributes(run->attributes, covered, length);
        covered += length;
    }
    return storage;
}

} // namespace

TextStorage::TextStorage(const QString& string, const TextAttributes& attributes)
{
    setString(string, attributes);
}

// Walks the runs from the front, adding up lengths, so the cost grows with the number of runs. An
// index equal to the length matches no run and gets the defaults.
TextAttributes TextStorage::attributesAtIndex(qsizetype index) const
{
    qsizetype start = 0;
    for (const TextRun& run : m_runs) {
        if (index >= start && index < start + run.length)
            return run.attributes;
        start += run.length;
    }
    return {};
}

// Callers clip the index to 0 through the text length first. For runs of 4 and 6 and index 7, the
// second run becomes 3 and 3 and the result is 2; index 4 is already a boundary, so nothing is
// split and the result is 1. The end of the text gives the run count, usable as an insertion
// position. Two equal neighbours may be left behind, so the caller has to finish with mergeRuns.
std::size_t TextStorage::splitRunsAt(qsizetype index)
{
    qsizetype start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (start == index)
            return i;
        const qsizetype end = start + m_runs[i].length;
        if (index < end) {
            TextRun tail{end - index, m_runs[i].attributes};
            m_runs[i].length = index - start;
            m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        start = end;
    }
    return m_runs.size();
}

// Empty runs go first, so that equal runs they kept apart become neighbours and can join. After a
// join the index stays put, because the next run must be compared with the grown one: equal runs
// of 3, 2 and 1 become 5 and 1, then 6.
void TextStorage::mergeRuns()
{
    std::erase_if(m_runs, [](const TextRun& run) { return run.length <= 0; });
    for (std::size_t i = 1; i < m_runs.size();) {
        if (m_runs[i].attributes == m_runs[i - 1].attributes) {
            m_runs[i - 1].length += m_runs[i].length;
            m_runs.erase(m_runs.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void TextStorage::replaceCharactersInRange(qsizetype location, qsizetype length,
                                           const QString& string)
{
    // The location is clipped first because the limit for the length depends on it. This also
    // keeps location + length within the text.
    location = std::clamp<qsizetype>(location, 0, m_string.size());
    length = std::clamp<qsizetype>(length, 0, m_string.size() - location);
    TextAttributes attributes;
    // The attributes are looked up before the runs change. With run A over 0 to 3 and run B from 4
    // on, replacing the character at 4 takes B, while a pure insertion at 4 takes A from the
    // character before.
    if (location < m_string.size() && length > 0)
        attributes = attributesAtIndex(location);
    else if (location > 0)
        attributes = attributesAtIndex(location - 1);
    else if (!m_string.isEmpty())
        attributes = attributesAtIndex(0);

    // The start is split before the end: the second split can only add a run at or behind the
    // first position, so first stays valid. For an empty range both calls return the same index
    // and nothing is erased.
    const std::size_t first = splitRunsAt(location);
    const std::size_t last = splitRunsAt(location + length);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    // For a deletion the string is empty and this run has length 0; mergeRuns removes it.
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), TextRun{string.size(), attributes});
    m_string.replace(location, length, string);
    mergeRuns();
}

void TextStorage::replaceCharactersInRange(qsizetype location, qsizetype length,
                                           const TextStorage& text)
{
    location = std::clamp<qsizetype>(location, 0, m_string.size());
    length = std::clamp<qsizetype>(length, 0, m_string.size() - location);
    const std::size_t first = splitRunsAt(location);
    const std::size_t last = splitRunsAt(location + length);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), text.m_runs.begin(), text.m_runs.end());
    m_string.replace(location, length, text.m_string);
    // Joins the inserted text's outer runs with the surrounding ones where their attributes match.
    mergeRuns();
}

// Collects the overlap of each run with the range. For runs of 4 and 6 and the range at 2 of
// length 5, that is 2 units of the first and 3 of the second. No merge is needed, since pieces of
// neighbouring runs differ just as the runs do.
TextStorage TextStorage::attributedSubstring(qsizetype location, qsizetype length) const
{
    location = std::clamp<qsizetype>(location, 0, m_string.size());
    length = std::clamp<qsizetype>(length, 0, m_string.size() - location);
    TextStorage part;
    part.m_string = m_string.mid(location, length);
    const qsizetype end = location + length;
    qsizetype start = 0;
    for (const TextRun& run : m_runs) {
        const qsizetype runEnd = start + run.length;
        const qsizetype from = std::max(start, location);
        const qsizetype to = std::min(runEnd, end);
        if (to > from)
            part.m_runs.push_back(TextRun{to - from, run.attributes});
        if (runEnd >= end)
            break;
        start = runEnd;
    }
    return part;
}

void TextStorage::setAttributes(const TextAttributes& attributes, qsizetype location,
                                qsizetype length)
{
    location = std::clamp<qsizetype>(location, 0, m_string.size());
    length = std::clamp<qsizetype>(length, 0, m_string.size() - location);
    if (length == 0)
        return;
    const std::size_t first = splitRunsAt(location);
    const std::size_t last = splitRunsAt(location + length);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), TextRun{length, attributes});
    mergeRuns();
}

// Empty text holds no run, so attributes passed with an empty string are dropped, and a string
// inserted later starts from the defaults.
void TextStorage::setString(const QString& string, const TextAttributes& attributes)
{
    m_string = string;
    m_runs.clear();
    if (!string.isEmpty())
        m_runs.push_back(TextRun{string.size(), attributes});
}

// Both entries are written even for empty text; initWithCoder insists on both, while
// fromPropertyList accepts either one missing.
QVariantMap TextStorage::propertyList() const
{
    QVariantList runs;
    runs.reserve(qsizetype(m_runs.size()));
    for (const TextRun& run : m_runs)
        runs.append(runPropertyList(run));
    return {{textStringKey, m_string}, {textRunsKey, runs}};
}

std::optional<TextStorage> TextStorage::fromPropertyList(const QVariant& value, QString& error)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        error = QStringLiteral("text: not a dictionary");
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    return storageFromParts(map.value(textStringKey), map.value(textRunsKey), error);
}

QByteArray TextStorage::plainArchivedData() const
{
    return PlainArchiver::archivedData(propertyList());
}

std::optional<TextStorage> TextStorage::fromPlainArchivedData(const QByteArray& data,
                                                              QString& error)
{
    const QVariant value = PlainArchiver::unarchive(data, error);
    // Failure is judged by the error text, not by the value returned.
    if (!error.isEmpty())
        return std::nullopt;
    return fromPropertyList(value, error);
}

// Runs from the class itself up to the root, the order of the class list in Cocoa's keyed
// archives.
QStringList TextStorage::classHierarchyForCoder() const
{
    return {className(), QStringLiteral("NSMutableAttributedString"),
            QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")};
}

void TextStorage::encodeWithCoder(KeyedArchiver& coder) const
{
    const QVariantMap form = propertyList();
    coder.encodeObject(form.value(textStringKey), textCodingStringKey);
    coder.encodeObject(form.value(textRunsKey), textCodingRunsKey);
}

// Fills the object only after everything has been read; on failure it is left as empty text
// instead of keeping its former content or a partial one.
void TextStorage::initWithCoder(KeyedUnarchiver& coder)
{
    if (!coder.requireValuesForKeys(QStringLiteral("a text"),
                                    {textCodingStringKey, textCodingRunsKey})) {
        setString(QString());
        return;
    }
    QString error;
    std::optional<TextStorage> read = storageFromParts(
        coder.decodeObject(textCodingStringKey), coder.decodeObject(textCodingRunsKey), error);
    if (!read) {
        coder.failWithError(error);
        setString(QString());
        return;
    }
    m_string = read->m_string;
    m_runs = std::move(read->m_runs);
}

const PropertyTable& TextStorage::staticPropertyTable()
{
    // Built on the first call, from the parent's table, and shared by later calls.
    static const PropertyTable table =
        PropertyTableOf<TextStorage>(KeyValueCoding::staticPropertyTable());
    return table;
}

} // namespace pf
