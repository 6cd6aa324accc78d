#pragma once

namespace pf {
class CodingClasses;
}

// Adds every shape class a section's shapes may be read as to the classes a keyed archive
// reader may build.
void KRVAddShapeCodingClasses(pf::CodingClasses& classes);
