/*
 * Answers the model's requests for application state and tools by passing them on to the
 * application objects that can serve them, so model code can work through the KRVModelEnvironment
 * interface without including the delegate, palettes or commands. install() registers the one
 * instance, and requests then arrive through the overridden virtual methods. The class has no
 * fields: shared objects are looked up again on each call, so no answer is cached here. Most
 * requests are plain forwards, while shape and image conversions borrow the code of editing
 * commands.
 */
#include "app/KRVApplicationEnvironment.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "commands/modify/KRVConvertTextToLettersCommand.h"
#include "shapes/KRVPolygon.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"

void KRVApplicationEnvironment::install()
{
    // Static because install() hands out its address: the object must outlive this call. It is
    // constructed on the first call, and later calls pass the same pointer again.
    static KRVApplicationEnvironment environment;
    KRVModelEnvironment::install(&environment);
}

std::shared_ptr<KRVDocument> KRVApplicationEnvironment::currentDocument() const
{
    return KRVApplicationCurrentDocument();
}

long KRVApplicationEnvironment::commandIntegerForKey(const QString& key) const
{
    return KRVCommandViewController::sharedCommandViewController().integerForKey(key);
}

std::optional<pf::Color> KRVApplicationEnvironment::backGroundColor()
{
    return KRVAppDelegate::sharedAppDelegate().backGroundColor();
}

std::optional<pf::Color> KRVApplicationEnvironment::handleColor()
{
    return KRVAppDelegate::sharedAppDelegate().handleColor();
}

double KRVApplicationEnvironment::defaultsFlatness()
{
    return KRVAppDelegate::sharedAppDelegate().defaultsFlatness();
}

KRVArrow& KRVApplicationEnvironment::arrow()
{
    return KRVAppDelegate::sharedAppDelegate().arrow();
}

KRVGradientManager& KRVApplicationEnvironment::gradientManager()
{
    return KRVAppDelegate::sharedAppDelegate().gradientManager();
}

std::optional<pf::BezierPath>
KRVApplicationEnvironment::markerPathFromCode(unsigned long code) const
{
    return KRVAppDelegate::sharedAppDelegate().markerPathFromCode(code);
}

std::shared_ptr<KRVGeneralManager> KRVApplicationEnvironment::importGeneral() const
{
    return KRVAppDelegate::sharedAppDelegate().importGeneral();
}

std::shared_ptr<KRVPartItemManager> KRVApplicationEnvironment::partItemImportManager() const
{
    return KRVPartItemImportPaletteController::sharedPartItemImportPaletteController()
        .importManager();
}

void KRVApplicationEnvironment::changeCurrentCommandFromCommandContextMenuWithName(
    const QString& name)
{
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandFromCommandContextMenuWithName(name);
}

std::shared_ptr<KRVPolygon>
KRVApplicationEnvironment::createNewShapeByMoveElementFromShape(const KRVShape& shape)
{
    const std::shared_ptr<KRVCommand> command =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("command"));
    // A null result means that the manager has no command under this name or that the command
    // itself returned null; callers can't tell the two apart.
    return command ? command->createNewShapeByMoveElementFromShape(shape) : nullptr;
}

QImage KRVApplicationEnvironment::bitmapImageRepInRect(
    KRVRect bounds, unsigned long resolution, const KRVDrawingView* view,
    const std::function<void(const KRVDrawingOptions&)>& draw) const
{
    // Holding the shared pointer here keeps the command alive while the raw `converter` pointer
    // below is in use.
    const std::shared_ptr<KRVCommand> command =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("convertShapesToImage"));
    // dynamic_cast gives null for a null pointer as well as for a command of another class, so the
    // single test below covers both cases. The caller then gets a null QImage and `draw` isn't
    // called.
    const auto* converter = dynamic_cast<const KRVConvertShapesToImageCommand*>(command.get());
    return converter ? converter->bitmapImageRepInRect(bounds, resolution, view, draw) : QImage();
}

std::shared_ptr<KRVGroup> KRVApplicationEnvironment::convertGroupFromText(KRVText& text) const
{
    // Uses a temporary command instead of a lookup by name, so this works without the command
    // manager. The temporary lives until the call has returned its group.
    return KRVConvertTextToLettersCommand().convertGroupFromText(text);
}

bool KRVApplicationEnvironment::showMacToWindowsChangeFontNamePalette(KRVFontManager& fonts)
{
    return KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController()
            .runWithManager(fonts);
}

bool KRVApplicationEnvironment::showWindowsToMacChangeFontNamePalette(KRVFontManager& fonts)
{
    return KRVWindowsToMacChangeFontNameController::
        sharedWindowsToMacChangeFontNamePaletteController()
            .runWithManager(fonts);
}
