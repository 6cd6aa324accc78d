#pragma once

#include <QString>

#include <cmath>
#include <memory>
#include <optional>

class KRVLayerItem;

// What an SXF file said that the model keeps in another form, kept beside it so that the next
// write says it again while the model still holds what was made of it. None of it is stored
// with the document: it speaks for the file the drawing was read from.

// A number of the file and the single-precision value the model made of it: while the model
// holds that value, the file's digits are written back (0.002 stays 0.002, where the widened
// float would write 0.0020000000949949026 and a read of that would scale by 499.99997).
struct KRVSxfReadNumber {
    double read = 0;
    float made = 0;
};

// The number a write gives: the file's while the model's value is still `made` of it, else
// `computed` from the model's value.
inline double KRVSxfNumberToWrite(const std::optional<KRVSxfReadNumber>& kept, float current,
                                  double computed)
{
    return kept && current == kept->made ? kept->read : computed;
}

// A figure placed as a group or part. A placement on no layer (code 0) still puts the shape on
// a layer of the drawing, which stands in for none: while the shape stays on it, the write
// places the figure on no layer again. The ratios are those of a part.
struct KRVSxfPlacementRead {
    std::weak_ptr<KRVLayerItem> noLayerStandIn;
    std::optional<KRVSxfReadNumber> ratioX;
    std::optional<KRVSxfReadNumber> ratioY;
};

// The box the writing program fitted a text to, and the text, font and size it fitted: while
// the shape still shows that text in that font and size, the write gives the box back, which
// other programs stretch the letters to, rather than the width our fonts measure.
struct KRVSxfTextBox {
    double width = 0;
    double height = 0;
    QString text;
    QString fontName;
    double fontSize = 0;

    // The size counts as the same within single precision: placing a figure moves its texts
    // through a transform that rounds their size so.
    bool fits(const QString& nowText, const QString& nowFont, double nowSize) const
    {
        return nowText == text && nowFont == fontName &&
               std::abs(nowSize - fontSize) <= std::abs(fontSize) * 1e-6;
    }
};
