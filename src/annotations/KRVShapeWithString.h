#pragma once

#include "annotations/KRVStringAttributes.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSxfReadValues.h"

#include <QString>
#include <QStringList>

#include <optional>

class KRVScriptCommand;

// Whether two strings are the very same string, not only equal text: both refer to the same
// characters. The text setters do nothing when handed the string they hold.
inline bool KRVIsSameString(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// The base of every shape that carries a line of text: one-line texts and the dimensions.
// It holds the text's settings (font name and size, angle, slant, kerning, expansion,
// character spacing), the text bits of the flag word (direction, placement, shown), the
// attributes worked out from them, the placement grid and the fitting of a text to a width.
// The text itself, its rectangle and its transform belong to the subclasses, which override
// the cache hooks and stringRect.
//
// Sizes. fontSize and kerning are full-size values: the text is set in a font of fontSize ×
// 0.35277777777778 section millimetres (a point of the sheet). What the user sees and edits,
// fontPoint and kerningPoint, are these divided by the section's scale factor.
//
// Setters. Each registers its inverse only for a change: real values count as unchanged when
// |old − new| ≤ old × 2^-23 (so a negative old value always changes), the flags by equality,
// the font name by text. The value is stored either way. The shape refreshes itself (the
// setter's cache, bounds, redraw) only while undoing or redoing; in ordinary editing whoever
// made the change refreshes it.
class KRVShapeWithString : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // "Osaka" at 8 points, spacing 10, horizontal, placement 1, shown, no shadow offered.
    KRVShapeWithString();
    ~KRVShapeWithString() override;
    // The shape text form (KRVShapeWithStringTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;

    // Values of stringDirect.
    static constexpr unsigned long horizontalDirect = 1;
    static constexpr unsigned long verticalDirect = 2;

    // Text settings with undo (see the class comment).
    double stringInterval() const { return m_stringInterval; }
    void setStringInterval(double interval);
    double stringAngle() const { return m_stringAngle; }
    void setStringAngle(double degrees);
    double stringSlant() const { return m_stringSlant; }
    void setStringSlant(double slant);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    // A name that shares the stored text's data (the very string held) does nothing at all.
    const QString& fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    // Search keys: the font's name and its size in single precision.
    QVariant nameOfFont() const override { return m_fontName; }
    QVariant sizeOfFont() const override { return float(m_fontSize); }
    // The base's used items, then the font.
    void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;
    float kerning() const { return static_cast<float>(m_kerning); }
    void setKerning(float kerning);
    float expansion() const { return static_cast<float>(m_expansion); }
    void setExpansion(float expansion);
    // Placement 1 to 9 on the grid of drawRectFromOrigin; 4 bits are kept.
    unsigned long stringPlacement() const { return flagField(stringPlacementShift, 4); }
    void setStringPlacement(unsigned long placement);
    // 1 horizontal, 2 vertical; 2 bits are kept. Drops the text caches right away.
    unsigned long stringDirect() const { return flagField(stringDirectShift, 2); }
    void setStringDirect(unsigned long direct);
    bool isDisplayString() const { return flag(isDisplayStringFlag); }
    void setIsDisplayString(bool on);

    // Paper values: the full-size values divided by the section's scale factor; the setters
    // multiply back (kerning in single precision).
    double fontPoint() const;
    void setFontPoint(double point);
    float kerningPoint() const;
    void setKerningPoint(float point);

    // The attributes, worked out on first use and kept until cleared. Changes to the returned
    // value (the text colour put in before drawing) stay in the cache.
    KRVStringAttributes& stringAttributes();
    void setStringAttributes(std::optional<KRVStringAttributes> attributes);
    void clearCacheAttribute() { setStringAttributes(std::nullopt); }
    void setStrokeColorToAttributes(const pf::Color& color);
    std::optional<pf::Color> strokeColorFromAttributes();

    // SVG import: the text colour (setAttributesToLetterFromSVGGraphic), then the font name
    // ("font", "font-family", "font-name": the last given wins; a family list gives the first
    // family installed, else its first), the size (points of the
    // file × 2.83464566929132), the anchor as placement (start 1, middle 2, other 3) and the
    // spacing ("kerning" over "letter-spacing"), the expansion 0. No stroke width, dash, cap
    // or join: a text has none.
    void setAttributesFromSVGGraphic(SVGParse_graphic& element,
                                     KRVGeneralManager& general) override;

    // The fill is the text background: it drops the attributes first.
    void setFillColor(KRVFill fill) override;

    // The rectangle of the text of the given size whose grid point `placement` lies on the
    // origin; y up:
    //   7 8 9
    //   4 5 6
    //   1 2 3
    // Any placement outside 1 to 8 counts as 9.
    static KRVRect drawRectFromOrigin(KRVPoint origin, double width, double height,
                                      unsigned long placement);
    // The text rectangle in section coordinates; the zero rect in the base.
    virtual KRVRect stringRect();
    // The minimum corner of the text rectangle in the section, where an SVG text of it is
    // anchored; the zero point in the base.
    virtual KRVPoint svgOrigin();
    // The width of the text set in the current attributes.
    double widthOfString(const QString& string);

    // The kerning (isKerning true) or the expansion (false) that makes the string as wide as
    // the target's width, from its widths at kerning 0 and 20. The shape is left with kerning
    // 0; the caller sets the answer and refreshes. 0 with isKerning untouched when kerning
    // does not change the width; 0 with isKerning false for a target width that is not
    // positive.
    float valueForString(const QString& string, NSSize target, bool& isKerning);

    // The box an SXF file fitted `text` to, kept with the font and size it was fitted in
    // (KRVSxfReadValues.h); not copied or stored.
    void keepSxfTextBox(double width, double height, const QString& text)
    {
        m_sxfTextBox = KRVSxfTextBox{width, height, text, m_fontName, m_fontSize};
    }
    // The box an SXF write gives `text`: the kept one while text, font and size are the ones it
    // was fitted for, else `measured`.
    KRVSize sxfTextBox(const QString& text, KRVSize measured) const
    {
        return m_sxfTextBox && m_sxfTextBox->fits(text, m_fontName, m_fontSize)
                   ? KRVSize{m_sxfTextBox->width, m_sxfTextBox->height}
                   : measured;
    }

    // Cache hooks. clearCacheValue drops the attributes, the transforms and the base's caches;
    // the others do nothing in the base.
    void clearCacheValue() override;
    virtual void clearCacheStringRect() {}
    virtual void clearCacheStringSize() {}
    virtual void clearCacheTransform() {}

    // The copy and store lists: "stringAngle", "stringSlant", "stringInterval", "fontSize",
    // "fontName", "kerning", "expansion".
    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    // The base copy, then this class's copy list with the copy's undo registration off.
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    QStringList classHierarchyForCoder() const override;
    // After the base's keys, every number as a 32-bit float: "sString_interval",
    // "sString_angle", "sString_slant", "sString_fontSize", "sString_fontName" (text),
    // "sString_kerning", "sString_expansion". A missing number reads as 0, a missing name as
    // none; the defaults of a new shape are not applied.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVShapeWithStringScripting.cpp): the text settings of strings, dimensions,
    // leader notes and balloons. The font is "name size" (the size in section units); a
    // font text without a blank, a size or other setting that is no finite number answer
    // -1700, a direction outside 0 to 3 answers -10007, and the shape stays as it was.
    QString scriptingFont() const;
    void setScriptingFont(const QString& font);
    void setScriptingIsDisplay(bool on);
    void setScriptingInterval(double interval);
    void setScriptingStringAngle(double degrees);
    QVariant scriptingPlacement() const;
    // A code outside the placements gives placement 1.
    void setScriptingPlacement(const QVariant& value);
    void setScriptingDirect(long direct);
    // Degrees to scripts, radians in the model.
    double scriptingSlant() const;
    void setScriptingSlant(double degrees);
    void setScriptingKerning(double kerning);
    void setScriptingExpansion(double expansion);
    // The text settings of the command's "TextSettings" record applied to the shape: the
    // font (its point size as paper points), the foreground colour as stroke, the background
    // colour as fill, the kern, the expansion and the obliqueness (degrees); then the text
    // caches dropped and the bounds made again. Without the record nothing happens.
    void setAttributesScriptCommand(KRVScriptCommand& command);
    // The text commands on the shape's own text (a string's line, a dimension's user text),
    // with the arguments and answers of KRVScriptTextOperations.h; an absent text counts as
    // empty. Search answers the position, none when the range is refused; replace-string the
    // count of replacements, none when an argument is missing.
    std::optional<long> searchCharactorsScriptCommand(KRVScriptCommand& command);
    void replaceCharactorsScriptCommand(KRVScriptCommand& command);
    std::optional<long> replaceStringScriptCommand(KRVScriptCommand& command);

protected:
    static pf::PropertyTableOf<KRVShapeWithString>&
    withScriptingProperties(pf::PropertyTableOf<KRVShapeWithString>&& table);
    // The text the text commands search and replace.
    virtual QString scriptText() const { return {}; }
    virtual void setScriptText(const QString&) {}
    // A text setter's refresh unless the shape is being made: the three text caches dropped,
    // then the bounds made again and redrawn.
    void refreshTextUnlessCreating();

    // While undoing or redoing: the cache hook, then the bounds and the redraw.
    void refreshIfReplaying(void (KRVShapeWithString::*clearCache)());
    // Stores a real setting by the setter rule, registering `setter` with the old value.
    template <class T>
    void setRealWithUndo(double& field, T value, void (KRVShapeWithString::*setter)(T),
                         void (KRVShapeWithString::*clearCache)());

    // Written directly by transforms, whose undo is the transform's own.
    void storeFontSize(double size) { m_fontSize = size; }
    void storeStringAngle(double degrees) { m_stringAngle = degrees; }

private:
    KRVStringAttributes makeStringAttributes() const;

    QString m_fontName = QStringLiteral("Osaka");
    double m_fontSize = 8.0;
    double m_stringAngle = 0;
    double m_stringSlant = 0;
    double m_kerning = 0;
    double m_expansion = 0;
    double m_stringInterval = 10.0;
    std::optional<KRVStringAttributes> m_stringAttributes;
    std::optional<KRVSxfTextBox> m_sxfTextBox;
};
