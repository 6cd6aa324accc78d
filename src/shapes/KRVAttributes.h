#pragma once

#include "platform/KeyValueCoding.h"

#include <QVariant>

#include <memory>

class KRVShape;

// The attribute record a shape keeps, copies and stores with itself. It carries no data:
// its stored form is empty and reads back as no record.
class KRVAttributes : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    KRVAttributes();
    ~KRVAttributes() override;

    // Nil (the invalid QVariant).
    QVariant arrayOfArchiveAttributes() const;
    // No record, whatever the entry.
    static std::shared_ptr<KRVAttributes> unArchiveAttributesFromArray(const QVariant& entry,
                                                                       const KRVShape* shape);
};
