#pragma once

#include <QString>

#include <memory>

class KRVValueConversion;

// The registry of the conversions the panels' bindings name. Making one registers the ten
// conversions used under a short name ("KRVDotToMM", "KRVSizeToString", ...); every other
// conversion is found by its class name. The application makes one first thing at launch.
class KRVValueTransformer {
public:
    KRVValueTransformer();

    // Replaces the one the application keeps.
    static void makeShared();

    static void setValueTransformer(std::shared_ptr<const KRVValueConversion> conversion,
                                    const QString& name);
    // The conversion registered under the name, else the one of that class name; none.
    static std::shared_ptr<const KRVValueConversion> valueTransformerForName(const QString& name);
};
