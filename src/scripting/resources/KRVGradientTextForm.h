#pragma once

#include <QVariantMap>

#include <memory>

class KRVGradient;
class KRVGradientManager;
class KRVShapeTextRecord;

// The gradient record of the shape text form: every value of the gradient under its key
// ("gradient_values", "gradient_type", … "gradient_option"); a gradient without pattern image
// writes the number 9223372036854775807 under "gradient_pImage".
QVariantMap KRVScriptingDictionaryFromGradient(const KRVGradient& gradient);
// A new gradient of the manager from such a record; a missing key reads as 0, false, the point
// (0, 0) or no stops. A pattern image larger than an image the program decodes is refused with
// the record, as are values of the wrong kind (nullptr then).
std::shared_ptr<KRVGradient> KRVGradientFromScriptingDictionary(const KRVShapeTextRecord& record,
                                                                KRVGradientManager* manager);
