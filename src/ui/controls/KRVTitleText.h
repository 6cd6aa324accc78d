#pragma once

#include <QString>

// The text a person reads for a name the program gives a thing: a window's name
// ("KRVRectangleEditPalette"), the key of a value ("pitchX", "hatchPitch"), a shape's class
// ("KRVPolygon"), a page or an entry of a control ("valuesInAdvanced", "byLayer"). The default
// string table "Localizable" is the one place where such names read as words; a name it lacks
// shows as itself, which the tests of the windows' texts catch.
QString KRVTitleText(const QString& name);
