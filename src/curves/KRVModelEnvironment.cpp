/*
 * Keeps one unowned pointer that install replaces and shared dereferences, so installing null
 * makes the next shared call end in qFatal.
 */
#include "curves/KRVModelEnvironment.h"

#include <QtGlobal>

namespace {

KRVModelEnvironment* installedEnvironment = nullptr;

} // namespace

KRVModelEnvironment& KRVModelEnvironment::shared()
{
    if (!installedEnvironment)
        qFatal("The drawing model was used before the application installed its environment");
    return *installedEnvironment;
}

void KRVModelEnvironment::install(KRVModelEnvironment* environment)
{
    installedEnvironment = environment;
}
