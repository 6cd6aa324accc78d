#pragma once

#include "curves/KRVModelEnvironment.h"

// The model's environment in this application: the document controller's current document,
// the application delegate's settings, libraries and tools, the tool settings and the part
// item import palette.
class KRVApplicationEnvironment final : public KRVModelEnvironment {
public:
    // Installs the one environment of the program; again is harmless.
    static void install();

    std::shared_ptr<KRVDocument> currentDocument() const override;
    long commandIntegerForKey(const QString& key) const override;
    std::optional<pf::Color> backGroundColor() override;
    std::optional<pf::Color> handleColor() override;
    double defaultsFlatness() override;
    KRVArrow& arrow() override;
    KRVGradientManager& gradientManager() override;
    std::optional<pf::BezierPath> markerPathFromCode(unsigned long code) const override;
    std::shared_ptr<KRVGeneralManager> importGeneral() const override;
    std::shared_ptr<KRVPartItemManager> partItemImportManager() const override;
    void changeCurrentCommandFromCommandContextMenuWithName(const QString& name) override;
    std::shared_ptr<KRVPolygon>
    createNewShapeByMoveElementFromShape(const KRVShape& shape) override;
    QImage
    bitmapImageRepInRect(KRVRect bounds, unsigned long resolution, const KRVDrawingView* view,
                         const std::function<void(const KRVDrawingOptions&)>& draw) const override;
    std::shared_ptr<KRVGroup> convertGroupFromText(KRVText& text) const override;
    bool showMacToWindowsChangeFontNamePalette(KRVFontManager& fonts) override;
    bool showWindowsToMacChangeFontNamePalette(KRVFontManager& fonts) override;
};
