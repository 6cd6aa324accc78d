#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

#include <QPointer>

class KRVAnnotationStyle;
class KRVDimension;
class KRVTextAttributedView;

// What the palettes of shapes that carry a style (the measured dimensions, leader notes and
// balloons) add to the edit palette: the copy's style is edited beside the copy through a
// second object controller, each style key with its tick box, and OK writes the ticked style
// keys into each target's own style (the targets keep separate style objects), then the
// ticked shape keys, then drops each target's text caches and announces its bounds.
//
// A sample text in the drawer shows the kerning, expansion and slant being edited. Turning
// isFollowingLine off on a target leaves its text where it is drawn
// (KRVDimension::setIsFollowingLineKeepingText).
class KRVDimensionEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    // The style keys, then the shape keys: the flags of both.
    QStringList editKeys() const override { return styleKeys() + dimensionKeys(); }
    virtual QStringList styleKeys() const = 0;
    virtual QStringList dimensionKeys() const = 0;

    KRVObjectController& editStyleController() { return m_editStyleController; }
    KRVTextAttributedView& textAttributedView();
    // The copy's style; none without a copy.
    std::shared_ptr<KRVAnnotationStyle> editStyle() const;

    // Renames the style and lets Undo bring the old name back (the style's own setter stores
    // the name without an undo step).
    static void setStyleNameWithUndo(const std::shared_ptr<KRVAnnotationStyle>& style,
                                     const QString& name, pf::UndoManager* undoManager);

    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    pf::ObjectPointer editObjectForKey(const QString& key) const override;
    KRVObjectController& controllerForKey(const QString& key) override;

protected:
    explicit KRVDimensionEditPaletteController(QString nibName);
    ~KRVDimensionEditPaletteController() override;

    // The fields of the style keys the palette's style class edits.
    void addStyleControls(QFormLayout& form);
    // The fields of the text settings every kind shows (no control for the cached text
    // rectangle, which the caches' clearing drops anyway), the sample view among them.
    void addTextControls(QFormLayout& form);
    // The text offsets, enabled by the placement where the offset applies.
    void addTextSpaceControls(QFormLayout& form);
    // Writes the copy's value of a ticked shape key to one target; a text let off its line
    // stays where the target draws it.
    virtual void applyDimensionKey(KRVDimension& dimension, const QString& key);

    void setUpEditShape() override;
    void releaseEditShape() override;
    bool isControlEnabledForKey(const QString& key) const override;

private:
    KRVObjectController m_editStyleController;
    QPointer<KRVTextAttributedView> m_textAttributedView;
};
