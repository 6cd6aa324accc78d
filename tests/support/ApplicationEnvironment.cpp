#include "app/KRVApplicationEnvironment.h"

// The programs that test the model run it in the application's environment, as the program
// does; installed before main, so that no test or fixture has to think of it.
namespace {

const bool applicationEnvironmentInstalled = (KRVApplicationEnvironment::install(), true);

} // namespace
