#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>

// The enumerations of the scripting definition against the model's small integers and names.
// Each code-to-value function answers its table's default for a code outside the table; the
// value-to-code functions answer 0 (no code) for a value outside theirs, where the tables
// give no other answer. The codes are fixed: the scripting definition uses exactly these.

long KRVMarkerTypeFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromMarkerType(long type);

long KRVStringPlacementFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromStringPlacement(long placement);

long KRVArrowStyleFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromArrowStyle(long style);

long KRVArrowPositionFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromArrowPosition(long position);

long KRVAlignEdgeFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromAlignEdge(long edge);

long KRVStrokeColorDisplayFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromStrokeColorDisplay(long mode);

long KRVGroupDrawModeFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromGroupDrawMode(long mode);

long KRVBlendModeFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromBlendMode(long mode);

// Sheet types 0 to 4 and 9; 5 to 8 have no code.
long KRVSheetTypeFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromSheetType(long type);

// 'Paor' is portrait (0), every other code landscape (1); 0 gives 'Paor', any other 'Laor'.
long KRVSheetOrientationFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromSheetOrientation(long orientation);

long KRVValuesInAdvanceTypeFromScriptCode(KRVFourCharCode code);

// 'hTcG' is a hatch of line families (0), every other code a symbol pattern (1).
long KRVHatchKindFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromHatchKind(long kind);

// The eight built-in hatch symbols: a null text for a code outside them, 'sBeI' for any
// other name (names compared exactly).
QString KRVHatchSymbolNameFromScriptCode(KRVFourCharCode code);
KRVFourCharCode KRVScriptCodeFromHatchSymbolName(const QString& name);

// The keyword of a value-record key ("zText" → 'ZtxT'), compared exactly; -1 for any other.
qint64 KRVRecordKeywordFromKey(const QString& key);

// The family of a script-table keyword: a capital A to T followed by "Vle" (0, value), "Bol"
// (1, boolean), "Lst" (2, list), "Clr" (3, colour) or "Ary" (4, array); -1 for any other.
int KRVScriptTableKeywordFamily(KRVFourCharCode keyword);

// Sets the error on the running script command: the number, and as text the message key
// looked up in the string table "LocalizableAlertMessage" (the key itself when it has no
// entry). Outside a script command it does nothing. The command still runs to its end.
void KRVSetScriptError(qint32 number, const QString& messageKey);
// Sets -10007 on the running script command: the message of the key, then what the property
// takes and what it was given: "code is out of range: scriptingLineWidthCode takes the codes
// 1 to 9 and 11 to 16, not 99."
void KRVSetScriptOutOfRange(const QString& messageKey, const QString& property,
                            const QString& accepted, double given);
void KRVSetScriptOutOfRange(const QString& messageKey, const QString& property,
                            const QString& accepted, const QString& given);
// Sets -10008 on the running script command: the message of "your properties is
// insufficiency", then the reason: "your properties is insufficiency: a hatch part needs
// scriptingPitch."
void KRVSetScriptPropertiesInsufficient(const QString& reason);
