#include "resources/KRVGradientValue.h"

#include "resources/KRVGradient.h"

std::shared_ptr<KRVScriptingObject> KRVGradientValue::container() const
{
    return oGradient();
}

pf::PropertyTableOf<KRVGradientValue>&
KRVGradientValue::withScriptingProperties(pf::PropertyTableOf<KRVGradientValue>&& table)
{
    table
        .property("scriptingGradientColor", &KRVGradientValue::gColor, &KRVGradientValue::setGColor)
        .property("scriptingGradientLocation", &KRVGradientValue::location,
                  &KRVGradientValue::setLocation);
    return table;
}
