#pragma once

#include <QString>

namespace pf {

// Makes the font names drawings carry ("Osaka", "MS-Mincho", "Helvetica", …)
// resolve to installed fonts, through bundleDir/fonts/fonts.conf (which
// includes the system configuration). Call it early, before the first font is
// looked up; before or after the application object is created both work.
// Answers false, with a warning, when the file is missing or unreadable; the
// system configuration then stays in force.
bool installFontConfiguration(const QString& bundleDir);

} // namespace pf
