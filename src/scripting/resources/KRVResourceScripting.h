#pragma once

#include "shapes/KRVScriptReference.h"

#include <QString>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVGeneralManager;
class KRVLineWidthItem;
class KRVScriptDescriptor;
class KRVScriptingObject;

// What the scripting of a document's resources (layers, line widths, dashes, hatches and hatch
// parts) shares.

// A resource of a document is listed by the document under the key; one that belongs to no
// document is named from the application.
KRVScriptReference KRVDocumentResourceSpecifier(const KRVScriptingObject& item,
                                                const std::shared_ptr<KRVGeneralManager>& general,
                                                const QString& key);

// A script's change of a resource registers no undo, but it is a change of the document:
// closing asks to save it.
void KRVResourceScriptingDidChange(const std::shared_ptr<KRVGeneralManager>& general);

// The SXF code of the item in the document's list; 0 for no item or no document.
long KRVScriptingSxfCodeOfDash(const std::shared_ptr<KRVGeneralManager>& general,
                               const KRVDashItem* dash);
long KRVScriptingSxfCodeOfLineWidth(const std::shared_ptr<KRVGeneralManager>& general,
                                    const KRVLineWidthItem* lineWidth);
// The item of the SXF code; nullptr when the document has none of that code.
std::shared_ptr<KRVDashItem>
KRVScriptingDashOfSxfCode(const std::shared_ptr<KRVGeneralManager>& general, long code);
std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthOfSxfCode(const std::shared_ptr<KRVGeneralManager>& general, long code);

// The item of the SXF code a script gives `property`; nullptr, with -10007 naming the codes the
// document's items carry, when none carries it. A shape or layer keeps its own then: a code
// without an item would leave it with no line width (or a dash it was not given).
std::shared_ptr<KRVDashItem>
KRVScriptingDashToSet(const std::shared_ptr<KRVGeneralManager>& general, double code,
                      const QString& property);
std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthToSet(const std::shared_ptr<KRVGeneralManager>& general, double code,
                           const QString& property);

// A code a script gives `property`, as a command's argument or as a value of a shape record:
// a whole number, given as a number or as a text that reads wholly as one. None, with -1700
// set saying what the property takes and what it was given, for anything else: "abc" is no
// code 0, and 2.5 no code 2.
std::optional<double> KRVScriptCodeOfValue(const KRVScriptDescriptor& value,
                                           const QString& property);
// The item of the code a script gives `property`: the code read by KRVScriptCodeOfValue, the
// item found by KRVScriptingDashToSet or KRVScriptingLineWidthToSet; nullptr with their errors.
std::shared_ptr<KRVDashItem>
KRVScriptingDashOfValue(const std::shared_ptr<KRVGeneralManager>& general,
                        const KRVScriptDescriptor& value, const QString& property);
std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthOfValue(const std::shared_ptr<KRVGeneralManager>& general,
                             const KRVScriptDescriptor& value, const QString& property);

// Sets -10007 "code is out of range" on the running script command, saying what the property
// takes and what it was given.
void KRVSetScriptCodeOutOfRange(const QString& property, const QString& accepted, double given);
// Sets -1719 on the running script command: an index outside the list under the key.
void KRVSetScriptIndexOutOfList(long index, const QString& key);
