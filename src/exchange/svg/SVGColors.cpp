/*
 * Converts between SVG colour text and pf::Color. Reading starts in colorInSVGFromString, which
 * looks at how the trimmed text begins and hands it to the hexadecimal, rgb()/rgba() or keyword
 * reader; each answers with an SVGColorReading that holds a colour or is invalid, and "none" has a
 * reading of its own. The readers share no state and trim their own input, so each can also be
 * called directly. Writing is split in two: svgString gives the red, green and blue digits, and
 * svgOpacityString gives the alpha as a separate number.
 */
#include "exchange/svg/SVGColors.h"

#include "exchange/svg/SVGText.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

struct NamedColor {
    const char16_t* name; // lower case
    // Packed with red in bits 16 to 23, green in bits 8 to 15 and blue in the lowest eight.
    unsigned rgb;
};

// SVG's colour keywords, sorted for a binary search.
constexpr NamedColor namedColors[] = {
    {u"aliceblue", 0xf0f8ff},
    {u"antiquewhite", 0xfaebd7},
    {u"aqua", 0x00ffff},
    {u"aquamarine", 0x7fffd4},
    {u"azure", 0xf0ffff},
    {u"beige", 0xf5f5dc},
    {u"bisque", 0xffe4c4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xffebcd},
    {u"blue", 0x0000ff},
    {u"blueviolet", 0x8a2be2},
    {u"brown", 0xa52a2a},
    {u"burlywood", 0xdeb887},
    {u"cadetblue", 0x5f9ea0},
    {u"chartreuse", 0x7fff00},
    {u"chocolate", 0xd2691e},
    {u"coral", 0xff7f50},
    {u"cornflowerblue", 0x6495ed},
    {u"cornsilk", 0xfff8dc},
    {u"crimson", 0xdc143c},
    {u"cyan", 0x00ffff},
    {u"darkblue", 0x00008b},
    {u"darkcyan", 0x008b8b},
    {u"darkgoldenrod", 0xb8860b},
    {u"darkgray", 0xa9a9a9},
    {u"darkgreen", 0x006400},
    {u"darkgrey", 0xa9a9a9},
    {u"darkkhaki", 0xbdb76b},
    {u"darkmagenta", 0x8b008b},
    {u"darkolivegreen", 0x556b2f},
    {u"darkorange", 0xff8c00},
    {u"darkorchid", 0x9932cc},
    {u"darkred", 0x8b0000},
    {u"darksalmon", 0xe9967a},
    {u"darkseagreen", 0x8fbc8f},
    {u"darkslateblue", 0x483d8b},
    {u"darkslategray", 0x2f4f4f},
    {u"darkslategrey", 0x2f4f4f},
    {u"darkturquoise", 0x00ced1},
    {u"darkviolet", 0x9400d3},
    {u"deeppink", 0xff1493},
    {u"deepskyblue", 0x00bfff},
    {u"dimgray", 0x696969},
    {u"dimgrey", 0x696969},
    {u"dodgerblue", 0x1e90ff},
    {u"firebrick", 0xb22222},
    {u"floralwhite", 0xfffaf0},
    {u"forestgreen", 0x228b22},
    {u"fuchsia", 0xff00ff},
    {u"gainsboro", 0xdcdcdc},
    {u"ghostwhite", 0xf8f8ff},
    {u"gold", 0xffd700},
    {u"goldenrod", 0xdaa520},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"greenyellow", 0xadff2f},
    {u"grey", 0x808080},
    {u"honeydew", 0xf0fff0},
    {u"hotpink", 0xff69b4},
    {u"indianred", 0xcd5c5c},
    {u"indigo", 0x4b0082},
    {u"ivory", 0xfffff0},
    {u"khaki", 0xf0e68c},
    {u"lavender", 0xe6e6fa},
    {u"lavenderblush", 0xfff0f5},
    {u"lawngreen", 0x7cfc00},
    {u"lemonchiffon", 0xfffacd},
    {u"lightblue", 0xadd8e6},
    {u"lightcoral", 0xf08080},
    {u"lightcyan", 0xe0ffff},
    {u"lightgoldenrodyellow", 0xfafad2},
    {u"lightgray", 0xd3d3d3},
    {u"lightgreen", 0x90ee90},
    {u"lightgrey", 0xd3d3d3},
    {u"lightpink", 0xffb6c1},
    {u"lightsalmon", 0xffa07a},
    {u"lightseagreen", 0x20b2aa},
    {u"lightskyblue", 0x87cefa},
    {u"lightslategray", 0x778899},
    {u"lightslategrey", 0x778899},
    {u"lightsteelblue", 0xb0c4de},
    {u"lightyellow", 0xffffe0},
    {u"lime", 0x00ff00},
    {u"limegreen", 0x32cd32},
    {u"linen", 0xfaf0e6},
    {u"magenta", 0xff00ff},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66cdaa},
    {u"mediumblue", 0x0000cd},
    {u"mediumorchid", 0xba55d3},
    {u"mediumpurple", 0x9370db},
    {u"mediumseagreen", 0x3cb371},
    {u"mediumslateblue", 0x7b68ee},
    {u"mediumspringgreen", 0x00fa9a},
    {u"mediumturquoise", 0x48d1cc},
    {u"mediumvioletred", 0xc71585},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xf5fffa},
    {u"mistyrose", 0xffe4e1},
    {u"moccasin", 0xffe4b5},
    {u"navajowhite", 0xffdead},
    {u"navy", 0x000080},
    {u"oldlace", 0xfdf5e6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6b8e23},
    {u"orange", 0xffa500},
    {u"orangered", 0xff4500},
    {u"orchid", 0xda70d6},
    {u"palegoldenrod", 0xeee8aa},
    {u"palegreen", 0x98fb98},
    {u"paleturquoise", 0xafeeee},
    {u"palevioletred", 0xdb7093},
    {u"papayawhip", 0xffefd5},
    {u"peachpuff", 0xffdab9},
    {u"peru", 0xcd853f},
    {u"pink", 0xffc0cb},
    {u"plum", 0xdda0dd},
    {u"powderblue", 0xb0e0e6},
    {u"purple", 0x800080},
    {u"red", 0xff0000},
    {u"rosybrown", 0xbc8f8f},
    {u"royalblue", 0x4169e1},
    {u"saddlebrown", 0x8b4513},
    {u"salmon", 0xfa8072},
    {u"sandybrown", 0xf4a460},
    {u"seagreen", 0x2e8b57},
    {u"seashell", 0xfff5ee},
    {u"sienna", 0xa0522d},
    {u"silver", 0xc0c0c0},
    {u"skyblue", 0x87ceeb},
    {u"slateblue", 0x6a5acd},
    {u"slategray", 0x708090},
    {u"slategrey", 0x708090},
    {u"snow", 0xfffafa},
    {u"springgreen", 0x00ff7f},
    {u"steelblue", 0x4682b4},
    {u"tan", 0xd2b48c},
    {u"teal", 0x008080},
    {u"thistle", 0xd8bfd8},
    {u"tomato", 0xff6347},
    {u"turquoise", 0x40e0d0},
    {u"violet", 0xee82ee},
    {u"wheat", 0xf5deb3},
    {u"white", 0xffffff},
    {u"whitesmoke", 0xf5f5f5},
    {u"yellow", 0xffff00},
    {u"yellowgreen", 0x9acd32},
};

// A plain prefix test that ignores case and does not look for the end of the word, so "rgb" also
// matches text that starts with "rgba".
bool startsWithWord(QStringView text, QStringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive);
}

// Digits read in order into one value; nothing when any is no hexadecimal digit.
std::optional<unsigned> hexValue(QStringView digits)
{
    // The caller passes one or two digits, so the value stays within 255: "80" gives 8 * 16 + 0 =
    // 128.
    unsigned value = 0;
    for (QChar c : digits) {
        const std::optional<int> d = integerFromDigit(c);
        if (!d)
            return std::nullopt;
        value = value * 16 + unsigned(*d);
    }
    return value;
}

// Reads "#" followed by three or four channels of the given width; any other length, or a
// character that is no hexadecimal digit, makes the whole text invalid.
SVGColorReading fromDigits(QStringView text, int digitsPerChannel)
{
    text = text.trimmed();
    // Empty text gives -1 here and is turned away by the missing "#" just below, before anything
    // is sliced.
    const qsizetype digits = text.size() - 1;
    if (!text.startsWith(u'#') ||
        (digits != 3 * digitsPerChannel && digits != 4 * digitsPerChannel))
        return SVGColorReading::invalid();
    // Dividing a single digit by 15 gives the same value as writing it twice and dividing by 255:
    // "8" is 8/15, and "88" is 136/255, both about 0.533.
    const double scale = digitsPerChannel == 1 ? 15.0 : 255.0;
    // Alpha starts at 1, so text with only three channels gives an opaque colour.
    std::array<double, 4> channels{0, 0, 0, 1};
    // The length check above makes this run three or four times, so k stays inside the array. In
    // "#ff000080" the fourth pass reads "80" and sets alpha to 128/255, about 0.502.
    for (qsizetype k = 0; k * digitsPerChannel < digits; ++k) {
        const std::optional<unsigned> v =
            hexValue(text.sliced(1 + k * digitsPerChannel, digitsPerChannel));
        if (!v)
            return SVGColorReading::invalid();
        channels[k] = *v / scale;
    }
    return SVGColorReading::of(pf::Color(channels[0], channels[1], channels[2], channels[3]));
}

} // namespace

std::optional<int> integerFromDigit(QChar digit)
{
    return pf::hexDigitValue(digit);
}

SVGColorReading colorInSVGFromString(QStringView text)
{
    text = text.trimmed();
    // With the "#" counted, the one-digit forms are 4 or 5 characters long and the two-digit forms
    // 7 or 9. A length of 6 goes to the two-digit reader, which rejects it.
    if (text.startsWith(u'#'))
        return text.size() > 5 ? colorInSVGFromSixDigit(text) : colorInSVGFromThreeDigit(text);
    // No colour keyword starts with "rgb", so taking this branch ahead of the name lookup hides
    // none of them.
    if (startsWithWord(text, u"rgb"))
        return colorInSVGFromPercentage(text);
    if (text.compare(u"none", Qt::CaseInsensitive) == 0)
        return SVGColorReading::none();
    return colorInSVGFromName(text);
}

// Also accepts a fourth digit, which is read as alpha.
SVGColorReading colorInSVGFromThreeDigit(QStringView text)
{
    return fromDigits(text, 1);
}

// Also accepts eight digits, the last two being alpha.
SVGColorReading colorInSVGFromSixDigit(QStringView text)
{
    return fromDigits(text, 2);
}

// Reads rgb(...) and rgba(...) with plain numbers as well as percentages, and the two may be
// mixed. Both spellings are treated alike: a fourth part is alpha whichever word came first.
SVGColorReading colorInSVGFromPercentage(QStringView text)
{
    text = text.trimmed();
    // "rgba" has to be tried first: "rgb" matches it too, and would leave pos on the "a", where
    // the bracket is expected.
    qsizetype pos = startsWithWord(text, u"rgba") ? 4 : startsWithWord(text, u"rgb") ? 3 : -1;
    if (pos < 0)
        return SVGColorReading::invalid();
    pos = skipSVGSpace(text, pos);
    // The end of the text is tested before text[pos] is read. Requiring both brackets also keeps
    // the length of the slice below from going negative; for "rgb()" it is 0.
    if (pos == text.size() || text[pos] != u'(' || !text.endsWith(u')'))
        return SVGColorReading::invalid();
    const QStringView inside = text.sliced(pos + 1, text.size() - pos - 2);
    std::array<double, 4> channels{0, 0, 0, 1};
    int k = 0;
    for (QStringView part : inside.tokenize(u',')) {
        // Parts after the fourth are not read, which keeps k within the four channels.
        if (k == 4)
            break;
        part = part.trimmed();
        qsizetype at = 0;
        const std::optional<double> v = svgScanNumber(part, at);
        const bool percent = at < part.size() && part[at] == u'%';
        // The number and an optional "%" must use up the whole part, so "12px" is refused.
        if (!v || at + (percent ? 1 : 0) != part.size())
            return SVGColorReading::invalid();
        // A percentage is divided by 100 in any position; a plain number is taken as it is for
        // alpha and out of 255 for the others. So "50%" gives 0.5, "128" as red gives about 0.502,
        // and "0.5" as alpha stays 0.5.
        channels[k] = percent ? *v / 100 : k == 3 ? *v : *v / 255;
        ++k;
    }
    if (k == 0)
        return SVGColorReading::invalid();
    // pf::Color clamps every channel to 0…1.
    return SVGColorReading::of(pf::Color(channels[0], channels[1], channels[2], channels[3]));
}

SVGColorReading colorInSVGFromName(QStringView text)
{
    text = text.trimmed();
    // No keyword is longer than this; longer texts need no lower-case copy.
    constexpr qsizetype longestName = 20;
    if (text.isEmpty() || text.size() > longestName)
        return SVGColorReading::invalid();
    // The table holds lower-case names and the search compares exactly, so "Red" is found only
    // after this conversion.
    const QString name = text.toString().toLower();
    const auto found = std::lower_bound(
        std::begin(namedColors), std::end(namedColors), name,
        [](const NamedColor& entry, const QString& key) { return QStringView(entry.name) < key; });
    // The search gives the first entry not less than the name, which need not be equal to it:
    // "bleu" lands on "blue". Only this comparison tells a match from a neighbour.
    if (found == std::end(namedColors) || QStringView(found->name) != name)
        return SVGColorReading::invalid();
    // For "orange", 0xffa500 splits into 255, 165 and 0, which become 1, about 0.647 and 0.
    const unsigned rgb = found->rgb;
    return SVGColorReading::of(
        pf::Color(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0));
}

// Gives "#" and six lower-case digits. Alpha is not part of the result, so a caller that needs it
// must write svgOpacityString as well.
QString svgString(const pf::Color& color)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Filled with seven "#" characters, of which the first stays and the loop overwrites the other
    // six, two per channel.
    QString out(7, u'#');
    int i = 1;
    for (double channel : {color.redComponent(), color.greenComponent(), color.blueComponent()}) {
        // Stored colours are outside input: a channel beyond 0…1 (or no number) must not
        // index past the digits.
        const int v = std::isfinite(channel) ? int(std::clamp(channel, 0.0, 1.0) * 255) : 0;
        // v lies between 0 and 255, so both digit indexes lie between 0 and 15. The conversion to
        // int drops the fraction: 0.5 gives 127.5, then 127, written as "7f".
        out[i++] = QLatin1Char(hex[v / 16]);
        out[i++] = QLatin1Char(hex[v % 16]);
    }
    return out;
}

// Gives the alpha that svgString leaves out, with two decimals.
QString svgOpacityString(const pf::Color& color)
{
    return pf::formatFixed(color.alphaComponent(), 2);
}
