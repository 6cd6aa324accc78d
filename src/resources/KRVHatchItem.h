#pragma once

#include "geometry/KRVPoint.h"
#include "shapes/KRVScriptingObject.h"

#include <QList>
#include <QString>

#include <memory>

class KRVShape;
class KRVStrokePath;

// Posted (with the changed item as object) when a hatch item's values change; every shape
// with a hatch item drops its cached hatch lines then.
inline const QString KRVHatchItemPropetiesDidChangeNotification =
    QStringLiteral("hatchItemPropetiesDidChange");

// A named hatch of a document, drawn inside the outline of the closed shapes that refer to
// it. So far an item is only its identity: it answers no hatch lines.
class KRVHatchItem : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    KRVHatchItem();
    ~KRVHatchItem() override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The hatch lines that cover the rect (section millimetres) for the shape, one stroke path
    // per line family.
    QList<std::shared_ptr<KRVStrokePath>> hatchPathInRect(NSRect rect, const KRVShape* shape) const;

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
};
