#pragma once

#include "platform/Coding.h"
#include "platform/Color.h"

#include <QVariant>

#include <memory>
#include <optional>

// What the stored (general value) forms of outlines need of a document's resources, its
// general manager: where a stroke colour stands in the colour list, and the line width and
// dash items by their codes. The items are the document's KRVLineWidthItem and KRVDashItem;
// outlines refer to them without owning them and know them only as archivable objects.
class KRVOutlineResources {
public:
    virtual ~KRVOutlineResources() = default;

    // The colour manager's indexFromColor: the position of the first equal user colour,
    // KRVNotFound when the list holds none.
    virtual long indexFromColor(const pf::Color& color) const = 0;
    // The colour at a stored position, for reading: from the colour list of the import
    // general manager (the document that last put shapes on the pasteboard) while there is
    // one, else from this document's; none past the end of the list.
    virtual std::optional<pf::Color> colorFromIndex(unsigned long index) const = 0;
    // The item's code (lineWidthCode, dashCode).
    virtual long lineWidthCode(const pf::Coding& lineWidthItem) const = 0;
    virtual long dashCode(const pf::Coding& dashItem) const = 0;
    // The managers' lineWidthItemFromSxfCode and dashItemFromSxfCode.
    virtual std::shared_ptr<pf::Coding> lineWidthItemFromSxfCode(long code) const = 0;
    virtual std::shared_ptr<pf::Coding> dashItemFromSxfCode(long code) const = 0;

protected:
    KRVOutlineResources() = default;
    KRVOutlineResources(const KRVOutlineResources&) = default;
    KRVOutlineResources& operator=(const KRVOutlineResources&) = default;
};

// The stroke attributes in the stored forms. Written: the colour's position as an unsigned
// 16-bit number (65535 for a colour the list does not hold), an item's code as a signed
// 8-bit number, and the not-found marker 2^63 - 1 for an attribute the outline lacks.
QVariant KRVStrokeColorArchiveValue(const std::optional<pf::Color>& color,
                                    const KRVOutlineResources& resources);
QVariant KRVLineWidthArchiveValue(const std::shared_ptr<pf::Coding>& item,
                                  const KRVOutlineResources& resources);
QVariant KRVDashArchiveValue(const std::shared_ptr<pf::Coding>& item,
                             const KRVOutlineResources& resources);

// Read back. The values are outside input: only a boolean or an integer is a stored number.
// A number whose low 32 bits read -1 (the not-found marker, or a code byte of 255) means
// "absent": the reader leaves that attribute as it is. Otherwise the colour is looked up by
// the low 16 bits and the items by the low 8 bits taken as a signed code.
bool KRVIsStoredNumber(const QVariant& value);
bool KRVStoredNumberIsNotFound(const QVariant& value);
bool KRVStoredBool(const QVariant& value);
std::optional<pf::Color> KRVStrokeColorFromArchiveValue(const QVariant& value,
                                                        const KRVOutlineResources& resources);
std::shared_ptr<pf::Coding> KRVLineWidthItemFromArchiveValue(const QVariant& value,
                                                             const KRVOutlineResources& resources);
std::shared_ptr<pf::Coding> KRVDashItemFromArchiveValue(const QVariant& value,
                                                        const KRVOutlineResources& resources);
