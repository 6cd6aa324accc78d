#pragma once

#include "platform/Color.h"
#include "shapes/KRVScriptingObject.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

class KRVGradient;

// One stop of a colour gradient: a colour at a location along the gradient, and the ratio of
// the gap to the next stop at which the colour is the mean of the two.
//
// A stop knows the gradient that holds it (weakly) and tells it of every change of colour,
// location or ratio, so that the gradient drops its caches; a stop without owner changes
// alone.
class KRVGradientValue : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    // Black, location 0, ratio 0.5.
    KRVGradientValue();
    ~KRVGradientValue() override;

    // A new stop of the colour at the location, ratio 0.5.
    static std::shared_ptr<KRVGradientValue> gradientWithColor(const pf::Color& color,
                                                               double location);
    // Colour, location and ratio; the owner is not copied.
    std::shared_ptr<KRVGradientValue> copy() const;

    std::shared_ptr<KRVGradient> oGradient() const { return m_oGradient.lock(); }
    void setOGradient(const std::shared_ptr<KRVGradient>& gradient) { m_oGradient = gradient; }

    const pf::Color& gColor() const { return m_color; }
    // Each setter tells the owner to drop its caches, also when the value stays the same.
    void setGColor(const pf::Color& color);
    double location() const { return m_location; }
    void setLocation(double location);
    double ratio() const { return m_ratio; }
    void setRatio(double ratio);

    // The colour in its text form, "( r, g, b, a )".
    QString gColorValue() const { return m_color.colorString(); }
    void setGColorValue(const QString& text);
    // Red, green, blue and alpha.
    std::array<double, 4> colorComponents() const;

    // The locations within the receiver's location times the single-precision epsilon (so a
    // stop at a negative location equals none) and the colours equal within single
    // precision; the ratio is not compared.
    bool isEqualTo(const KRVGradientValue& other) const;

    // [colour text, location as a float number, ratio as a float number].
    QVariantList arrayOfArchiveGradientValue() const;
    // A stop read from such an array; a two-element array keeps the ratio 0.5. Elements
    // that are missing or of another kind read as the platform reads nil (0, black).
    static std::shared_ptr<KRVGradientValue>
    unArchiveGradientValueFromArray(const QVariantList& array);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    // Stops travel in their gradient's array form; the keyed form holds nothing of them.
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    // Scripting (KRVGradientValueScripting.cpp): a stop is listed by its gradient under
    // "gradientValues".
    std::shared_ptr<KRVScriptingObject> container() const override;
    QString containerProperty() const override { return QStringLiteral("gradientValues"); }

private:
    static pf::PropertyTableOf<KRVGradientValue>&
    withScriptingProperties(pf::PropertyTableOf<KRVGradientValue>&& table);

    void ownerClearCache() const;

    std::weak_ptr<KRVGradient> m_oGradient;
    pf::Color m_color = pf::Color::blackColor();
    double m_location = 0;
    double m_ratio = 0.5;
};
