/*
 * Gives script tests a model that needs no document or window. The values sit behind plain getters
 * and setters, which the property tables bind to keys, and the application holds its plates by
 * shared pointer, so a test can keep the plate addPlate returns and see what a script does to it.
 */
#pragma once

#include "platform/Color.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"

#include <QVariantList>

#include <memory>
#include <vector>

// A small scriptable model: an application listing plates under "plates", each plate with a
// width (a number), a label (text), a tint (a colour) and a read-only area.
class ScriptTestPlate : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    const QString& label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    pf::Color tint() const { return m_tint; }
    void setTint(const pf::Color& tint) { m_tint = tint; }
    // Worked out from the width alone, so the default width of 10 gives 100 and setting the width
    // changes it. The property table offers it without a setter.
    double area() const { return m_width * m_width; }

    QString classNameForCoder() const override { return QStringLiteral("ScriptTestPlate"); }
    // Neither coder method does anything, so width, label and tint are not archived.
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    double m_width = 10;
    QString m_label;
    pf::Color m_tint = pf::Color::blackColor();
};

class ScriptTestApplication : public pf::KeyValueCoding, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    QString name() const { return QStringLiteral("Tralm"); }
    QVariantList plates() const;
    std::shared_ptr<ScriptTestPlate> addPlate(const QString& name);

    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;

    // Plates stay in the order they were added, which is the order plates() lists them in.
    std::vector<std::shared_ptr<ScriptTestPlate>> m_plates;
};
