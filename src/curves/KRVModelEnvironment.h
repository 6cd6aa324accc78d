#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KRVArrow;
class KRVDocument;
class KRVDrawingView;
class KRVFontManager;
class KRVGeneralManager;
class KRVGradientManager;
class KRVGroup;
class KRVPartItemManager;
class KRVPolygon;
class KRVShape;
class KRVText;
struct KRVDrawingOptions;

// What the drawing model asks of the application it runs in: the document the user works on,
// the settings and libraries the application keeps for every document, and its tools. The
// model reaches the application only through here, so that it stays below it. The program
// installs the application's environment at start, before any document or shape is made, and
// so does every other program that runs the model (tests, benchmarks, tools).
class KRVModelEnvironment {
public:
    virtual ~KRVModelEnvironment() = default;

    // The installed environment; asking before one is installed is a fault of the program
    // and ends it with a message.
    static KRVModelEnvironment& shared();
    // Not owned: it must live until the program ends or another is installed.
    static void install(KRVModelEnvironment* environment);

    // The document being made, else the current one, else the first one open; none.
    virtual std::shared_ptr<KRVDocument> currentDocument() const = 0;
    // An integer of the tool settings (the offset's "lineJoinStyle").
    virtual long commandIntegerForKey(const QString& key) const = 0;

    // The user defaults "backGroundColor" and "handleColor" (none when the stored data is no
    // colour) and the flatness of paths.
    virtual std::optional<pf::Color> backGroundColor() = 0;
    virtual std::optional<pf::Color> handleColor() = 0;
    virtual double defaultsFlatness() = 0;

    // The arrowhead library every dimension style draws from, the application's gradients,
    // and the marker figures by code (none for a code without a figure).
    virtual KRVArrow& arrow() = 0;
    virtual KRVGradientManager& gradientManager() = 0;
    virtual std::optional<pf::BezierPath> markerPathFromCode(unsigned long code) const = 0;

    // Where a document being read looks for resources it lacks: the general manager of the
    // document whose shapes are on the clipboard, and the part items of the document open in
    // the part item import palette; none when there is none.
    virtual std::shared_ptr<KRVGeneralManager> importGeneral() const = 0;
    virtual std::shared_ptr<KRVPartItemManager> partItemImportManager() const = 0;

    // The tools: switching to the tool of the name as its context menu item does; the shape
    // the base tool builds from a shape whose element moved (none without that tool); and an
    // image of the rect, in which the drawing draws in section coordinates, as the
    // convert-to-image tool renders shapes (a null image without that tool).
    virtual void changeCurrentCommandFromCommandContextMenuWithName(const QString& name) = 0;
    virtual std::shared_ptr<KRVPolygon>
    createNewShapeByMoveElementFromShape(const KRVShape& shape) = 0;
    virtual QImage
    bitmapImageRepInRect(KRVRect bounds, unsigned long resolution, const KRVDrawingView* view,
                         const std::function<void(const KRVDrawingOptions&)>& draw) const = 0;
    // The text turned into a group of letters as the convert-text-to-letters tool does.
    virtual std::shared_ptr<KRVGroup> convertGroupFromText(KRVText& text) const = 0;
    // The palettes that change the font names of a document between the two systems' names,
    // run on the font manager; true when the user went on.
    virtual bool showMacToWindowsChangeFontNamePalette(KRVFontManager& fonts) = 0;
    virtual bool showWindowsToMacChangeFontNamePalette(KRVFontManager& fonts) = 0;

protected:
    KRVModelEnvironment() = default;
    KRVModelEnvironment(const KRVModelEnvironment&) = default;
    KRVModelEnvironment& operator=(const KRVModelEnvironment&) = default;
};
