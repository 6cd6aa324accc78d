#pragma once

#include "platform/Coding.h"
#include "platform/Color.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace pf {

// How a stretch of rich text looks. An empty font name is the default font; no colour is the
// default (black text, no background). Kern is in points, slant the obliqueness (0 upright)
// and expansion the log of the horizontal stretch (0 none), as text layout takes them.
struct TextAttributes {
    QString fontName;
    double fontSize = 12.0;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    double kern = 0.0;
    double obliqueness = 0.0;
    double expansion = 0.0;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// A stretch of `length` UTF-16 units sharing one set of attributes.
struct TextRun {
    qsizetype length = 0;
    TextAttributes attributes;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Editable rich text: a string and the runs of attributes that cover it, in order, with no
// gaps, no empty runs and no two neighbours alike. Documents keep their memo in one and text
// areas lay one out.
//
// Two stored forms, both read from outside data:
// - the property-list form (propertyList / fromPropertyList, and the plain archive data made
//   from it with PlainArchiver): {"string": text, "runs": [run, …]};
// - the keyed form, class "NSTextStorage": "TS_string" the text and "TS_runs" the runs.
// A run is a dictionary {"length": n, "font": name, "size": points, "color": colour,
// "background": colour, "kern", "slant", "expansion"}; missing entries take the defaults.
// Runs carry only lengths, one after the other, so they cannot overlap. A reader refuses a
// run that is no dictionary, a negative or non-integer length and non-finite numbers; runs
// that reach past the text are cut at its end, and text that no run covers takes the
// default attributes.
class TextStorage : public Coding {
    PF_KEY_VALUE_CODING
public:
    TextStorage() = default;
    explicit TextStorage(const QString& string, const TextAttributes& attributes = {});

    static QString className() { return QStringLiteral("NSTextStorage"); }

    const QString& string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    const std::vector<TextRun>& runs() const { return m_runs; }

    // The attributes of the character at the index; the default ones outside the text.
    TextAttributes attributesAtIndex(qsizetype index) const;

    // Replaces the characters of the range (clipped to the text) by the string, which takes
    // the attributes of the first replaced character, else of the character before, else the
    // default ones.
    void replaceCharactersInRange(qsizetype location, qsizetype length, const QString& string);
    // Replaces the characters of the range (clipped to the text) by the text with its own
    // attributes.
    void replaceCharactersInRange(qsizetype location, qsizetype length, const TextStorage& text);
    // The characters of the range (clipped to the text) with their attributes.
    TextStorage attributedSubstring(qsizetype location, qsizetype length) const;
    // Gives the range (clipped to the text) the attributes.
    void setAttributes(const TextAttributes& attributes, qsizetype location, qsizetype length);
    void setString(const QString& string, const TextAttributes& attributes = {});

    friend bool operator==(const TextStorage& a, const TextStorage& b)
    {
        return a.m_string == b.m_string && a.m_runs == b.m_runs;
    }

    QVariantMap propertyList() const;
    static std::optional<TextStorage> fromPropertyList(const QVariant& value, QString& error);

    // The property-list form archived with PlainArchiver, as documents store the memo.
    QByteArray plainArchivedData() const;
    static std::optional<TextStorage> fromPlainArchivedData(const QByteArray& data, QString& error);

    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    void initWithCoder(KeyedUnarchiver& coder) override;

private:
    // Splits the runs so that one starts at the index; the index of that run.
    std::size_t splitRunsAt(qsizetype index);
    void mergeRuns();

    QString m_string;
    std::vector<TextRun> m_runs;
};

} // namespace pf
