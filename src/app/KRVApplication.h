#pragma once

#include "platform/KeyValueCoding.h"

// The application as scripts see it: the top of every object specifier. Its "name" is the
// program's, its "documents" the open documents in the order they were opened.
class KRVApplication : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    QString name() const;
    QString version() const;
    QVariantList documents() const;
};
