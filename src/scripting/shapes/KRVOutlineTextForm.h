#pragma once

#include <QVariantMap>

#include <memory>

class KRVAnchor;
class KRVCurves;
class KRVShapeTextRecord;
class KRVVertexes;

// The outline records of the shape text form: a vertex list ("vertexes_points", the closed
// flag, the stroke attributes), an anchor list ("curves", its flags and stroke attributes) and
// one anchor ("curveP", "control1", "control2", "isBreak").

QVariantMap KRVVertexesValueInDictionary(const KRVVertexes& vertexes);
// Appends the record's points to the list (registering no undo) and takes its flags and
// attributes: a missing colour gives black, a missing or unknown line width or dash code the
// first item of the document's list, a missing stroke switch a stroking list.
void KRVSetVertexesValueInDictionary(KRVVertexes& vertexes, const KRVShapeTextRecord& record);

QVariantMap KRVCurvesValueInDictionary(const KRVCurves& curves);
// Appends the record's anchors (registering no undo) and takes its flags (missing: open, no
// smooth end) and colour (missing: black); a line width code no item carries leaves no line
// width item; missing codes and a missing stroke switch leave the list's own.
void KRVSetCurvesValueInDictionary(KRVCurves& curves, const KRVShapeTextRecord& record);

QVariantMap KRVAnchorScriptingDictionary(const KRVAnchor& anchor);
// Every key is read: a missing point is the zero point, a missing "isBreak" false. nullptr, with
// the record failed, for a value of the wrong kind.
std::shared_ptr<KRVAnchor> KRVAnchorFromScriptingDictionary(const KRVShapeTextRecord& record);
