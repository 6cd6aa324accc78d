#pragma once

class KRVAppDelegate;

// Puts a submenu "External Boolean Tool" after the last boolean command's item of the main
// menu: one item per boolean command, each running that command's operation through the
// external boolean tool on the current view's selection. The submenu is enabled only while the
// user default "externalBooleanTool" is set, its items while two areas are selected. Nothing
// is added when the menu bar holds no boolean command.
void KRVAddExternalBooleanToolMenu(KRVAppDelegate& delegate);
