#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

namespace pf {

// The folder of run-time resources (property lists, string tables, images,
// sounds, the font configuration): the first that is set of setDirectory(),
// the environment variable TRALM_BUNDLE_DIR, else
// <folder of the executable>/../../bundle, which is the source tree's bundle/
// seen from build/src/tralm, build/tests/test_* and build/bench/bench_*, else
// the bundle/ of the source tree the program was built from.
class Bundle {
public:
    static QString directory();
    // An empty directory returns to the default rule.
    static void setDirectory(const QString& directory);
    // directory() + "/" + relative.
    static QString path(const QString& relative);
    // The property list of the resource "<name>.plist"; an invalid value and the reason in
    // error when it is missing or unreadable.
    static QVariant propertyList(const QString& name, QString& error);
    // The image resource of that name: "images/<name>" when the name ends in one of the
    // suffixes, else "images/<name>.svg", else ".png", else ".tiff", else ".tif". A
    // null image when there is none, or when the name is not a plain file name (empty, "."
    // or "..", or with a "/"). A drawing (".svg") is rendered at the size it declares, in
    // pixels of the screen with the finest pixel ratio: the image's device-independent size
    // is the declared one. A drawing that does not parse is no image.
    static QImage image(const QString& name);
};

} // namespace pf
