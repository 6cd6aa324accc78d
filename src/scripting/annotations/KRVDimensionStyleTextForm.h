#pragma once

#include <QVariantMap>

#include <memory>

class KRVAnnotationStyle;
class KRVShapeTextRecord;

// The style record of the shape text form, carried inside its dimension's record. It begins
// with "dimStyle_className", the style's class name. A dimension style of any kind writes its
// name ("dimStyle_name"), its number formatter as the keyed archive of its format text
// ("dimStyle_numFormatter"), its flag word as "%d" ("dimStyle_dsFlags") and its lengths and
// arrow scales; a leader-note or balloon style its name, arrow scale, code and position under
// "lStyle_…" or "bStyle_…".
QVariantMap KRVDictionaryOfArchiveDimensionStyle(const KRVAnnotationStyle& style);
// A new style of the class the record names, filled from the record. Only the four dimension
// kinds' styles and the leader-note and balloon styles are made, their names compared exactly:
// nullptr for any other name (or a value of the wrong kind, which fails the record). A
// formatter archive that does not hold a format text leaves the new style's formatter.
std::shared_ptr<KRVAnnotationStyle>
KRVUnArchiveDimensionStyleFromDictionary(const KRVShapeTextRecord& record);
