#pragma once

#include <QString>

#include <vector>

namespace pf {

// Makes the font names drawings carry ("Osaka", "MS-Mincho", "Helvetica", …)
// resolve to installed fonts, through bundleDir/fonts/fonts.conf (which
// includes the system configuration). Call it early, before the first font is
// looked up; before or after the application object is created both work.
// Answers false, with a warning, when the file is missing or unreadable; the
// system configuration then stays in force.
bool installFontConfiguration(const QString& bundleDir);

// One face of an installed font file.
struct InstalledFont {
    QString postScriptName;
    QString family;
    QString style;
};

enum class InstalledFontScope {
    // Fonts in the user's own font folders ($XDG_DATA_HOME/fonts, ~/.fonts).
    User,
    All,
};

// The faces fontconfig knows, one entry a PostScript name (faces without one are left out),
// sorted by PostScript name.
std::vector<InstalledFont> installedFonts(InstalledFontScope scope);

// Whether fontconfig draws the family with a face of its own: a face of that family, or of a
// family the configuration puts in its place ("Osaka" for the bundle's stand-in, "sans-serif"
// for the system's). A family it would only fall back from answers false. Case is ignored.
bool isFontFamilyMatched(const QString& family);

} // namespace pf
