#pragma once

#include "platform/BezierPath.h"
#include "platform/Coding.h"
#include "platform/Color.h"
#include "platform/PathChunks.h"
#include "platform/PathLattice.h"

#include <QString>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVDocument;
class KRVDashPattern;
class KRVLineWidthItem;

// A path with the stroke attributes to draw it with: one line family of a hatch (kind 0) or
// the symbol pattern of a pattern hatch (kind 1). Hatch items make these records on demand
// when a shape draws its hatch; shapes stroke each path with its attributes. The record draws
// nothing and registers no undo.
//
// The line width and dash are the document's items, shared with the document's lists. The
// path object is shared, not copied: a copy of the record strokes the same path.
class KRVStrokePath : public pf::Coding {
    PF_KEY_VALUE_CODING
public:
    enum StrokeKind : long { HatchLineKind = 0, PatternHatchKind = 1 };

    // No owner, kind 0, no colour, items or path.
    KRVStrokePath();
    ~KRVStrokePath() override;

    // A new record with the same owner, kind, items and path object and its own colour.
    std::shared_ptr<KRVStrokePath> copy() const;

    // A reference the record does not own; only a copy carries it over.
    std::shared_ptr<pf::Coding> owner() const { return m_owner.lock(); }
    void setOwner(const std::shared_ptr<pf::Coding>& owner) { m_owner = owner; }

    long strokeKind() const { return m_strokeKind; }
    void setStrokeKind(long kind) { m_strokeKind = kind; }

    const std::optional<pf::Color>& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(std::optional<pf::Color> color) { m_strokeColor = std::move(color); }

    const std::shared_ptr<KRVLineWidthItem>& lineWidthItem() const { return m_lineWidthItem; }
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
    {
        m_lineWidthItem = std::move(item);
    }
    const std::shared_ptr<KRVDashItem>& dashItem() const { return m_dashItem; }
    void setDashItem(std::shared_ptr<KRVDashItem> item) { m_dashItem = std::move(item); }
    // The dash item as the path dashing reads it; nullptr for none.
    const KRVDashPattern* dashPattern() const;

    void setStrokePath(std::shared_ptr<pf::BezierPath> path);
    // A path given as the painter's chunks alone: drawing needs nothing else.
    void setStrokeChunks(pf::PathChunks chunks);
    // A path given as copies laid on a lattice, as a pattern lays them: the pattern of a large
    // area holds millions of elements, which are laid as chunks only when first asked for. On
    // screen the copies are drawn from tiles, or only those in view are laid
    // (pf::strokeLatticeOnScreen).
    void setStrokeLattice(pf::PathLattice lattice);
    // Whether there is a path, in whichever form it was given.
    bool hasStrokePath() const { return m_strokePath || m_laid; }
    // The path as the painter takes it, converted on first use and kept: a pattern hatch of a
    // large area holds millions of elements, which each redraw would otherwise convert again.
    // A path given elements in place is converted again; one changed in place otherwise (moved
    // or turned) is not, so a builder sets a new path. Empty without a path.
    const pf::PathChunks& convertedStrokePath() const;
    // Strokes the path in the context's stroke colour at the width, dashed with the dash
    // (nullptr: solid) whose lengths are taken times dashScale. A path given as a lattice is
    // drawn from tiles where the context allows it.
    void strokeWithWidth(double width, const KRVDashPattern* dash, double dashScale = 1) const;

    // The application's current document (KRVModelEnvironment::currentDocument).
    static std::shared_ptr<KRVDocument> currentDocument();

    // Keyed form: "strokePath_color" (absent for none), "strokePath_lineWidthItem" and
    // "strokePath_dashItem" as conditional references to the document's items. The owner,
    // the kind and the path are not archived: a record read back has kind 0 and no path.
    QString classNameForCoder() const override { return QStringLiteral("KRVStrokePath"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    std::weak_ptr<pf::Coding> m_owner;
    long m_strokeKind = HatchLineKind;
    std::optional<pf::Color> m_strokeColor;
    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    std::shared_ptr<pf::BezierPath> m_strokePath;
    // The conversion of the path with the element count it was made from, or the chunks or
    // lattice a path was given as; both are shared by copies, which share the path.
    struct Converted {
        pf::PathChunks chunks;
        long fromElements = 0;
    };
    struct Laid {
        // The lattice a path was given as, its copies laid as chunks when first asked for.
        std::optional<pf::PathLattice> lattice;
        bool chunksLaid = false;
        pf::PathChunks chunks;
    };
    // The lattice of a path given as one; nullptr otherwise.
    const pf::PathLattice* givenLattice() const;

    mutable std::shared_ptr<const Converted> m_converted;
    std::shared_ptr<Laid> m_laid;
};
