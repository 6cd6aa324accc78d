/*
 * Holds a path to stroke in one of three forms (elements, ready chunks or a lattice) and produces
 * the painter's chunks from it on demand. Each of the three setters drops the other forms and the
 * kept conversion, so at most one form is present. Stroking tries to draw a lattice directly and
 * otherwise goes through convertedStrokePath, which keeps its result for the next redraw.
 */
#include "curves/KRVStrokePath.h"

#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVDashPattern.h"
#include "geometry/KRVPathDashing.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/LatticeTiles.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"

KRVStrokePath::KRVStrokePath() = default;

KRVStrokePath::~KRVStrokePath() = default;

std::shared_ptr<KRVStrokePath> KRVStrokePath::copy() const
{
    auto path = std::make_shared<KRVStrokePath>();
    path->setOwner(owner());
    path->setStrokeColor(m_strokeColor);
    path->setLineWidthItem(m_lineWidthItem);
    path->setDashItem(m_dashItem);
    path->setStrokeKind(m_strokeKind);
    // The kept results are shared along with the path. Chunks laid later for a shared lattice
    // serve both records, while a conversion of an element path made after the copy stays with the
    // record that made it. Setting a new path on one record leaves the other as it was.
    path->m_strokePath = m_strokePath;
    path->m_converted = m_converted;
    path->m_laid = m_laid;
    return path;
}

void KRVStrokePath::setStrokePath(std::shared_ptr<pf::BezierPath> path)
{
    m_strokePath = std::move(path);
    m_converted.reset();
    m_laid.reset();
}

void KRVStrokePath::setStrokeChunks(pf::PathChunks chunks)
{
    m_strokePath.reset();
    m_converted.reset();
    // The flag is set from the start because there is no lattice here: convertedStrokePath would
    // otherwise try to lay out an empty optional.
    m_laid = std::make_shared<Laid>(Laid{std::nullopt, true, std::move(chunks)});
}

void KRVStrokePath::setStrokeLattice(pf::PathLattice lattice)
{
    m_strokePath.reset();
    m_converted.reset();
    m_laid = std::make_shared<Laid>(Laid{std::move(lattice), false, {}});
}

const pf::PathLattice* KRVStrokePath::givenLattice() const
{
    if (!m_laid || !m_laid->lattice)
        return nullptr;
    return &*m_laid->lattice;
}

const pf::PathChunks& KRVStrokePath::convertedStrokePath() const
{
    if (m_laid) {
        if (!m_laid->chunksLaid) {
            m_laid->chunks = m_laid->lattice->toPathChunks();
            m_laid->chunksLaid = true;
        }
        return m_laid->chunks;
    }
    if (!m_strokePath) {
        // The method returns a reference, so the empty answer has to outlive the call.
        static const pf::PathChunks none;
        return none;
    }
    // The element count is the only sign of change: a path converted with 10 elements and grown to
    // 12 is converted again. The new conversion replaces the old one, so a reference returned
    // earlier may not outlast this call.
    if (!m_converted || m_converted->fromElements != m_strokePath->elementCount()) {
        m_converted = std::make_shared<const Converted>(
            Converted{m_strokePath->toPathChunks(), m_strokePath->elementCount()});
    }
    return m_converted->chunks;
}

void KRVStrokePath::strokeWithWidth(double width, const KRVDashPattern* dash,
                                    double dashScale) const
{
    if (!hasStrokePath())
        return;
    // This path gets no elements; it only carries the width and dash for either way of drawing.
    pf::BezierPath attributes;
    attributes.setLineWidth(width);
    KRVSetDash(attributes, dash, dashScale);
    // Any result other than Declined ends the method, since going on would stroke the same path a
    // second time.
    if (const pf::PathLattice* lattice = givenLattice();
        lattice && pf::strokeLatticeOnScreen(*lattice, attributes) != pf::LatticeStroke::Declined)
        return;
    attributes.strokeConverted(convertedStrokePath());
}

const KRVDashPattern* KRVStrokePath::dashPattern() const
{
    // Converting to the KRVDashPattern pointer needs the full KRVDashItem type, which the header
    // only declares.
    return m_dashItem.get();
}

std::shared_ptr<KRVDocument> KRVStrokePath::currentDocument()
{
    return KRVModelEnvironment::shared().currentDocument();
}

void KRVStrokePath::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    if (m_strokeColor)
        coder.encodeObject(QVariant::fromValue(*m_strokeColor), QStringLiteral("strokePath_color"));
    coder.encodeConditionalObject(m_lineWidthItem, QStringLiteral("strokePath_lineWidthItem"));
    coder.encodeConditionalObject(m_dashItem, QStringLiteral("strokePath_dashItem"));
}

void KRVStrokePath::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // Everything the archive does not carry is cleared too, so a record that was in use before
    // keeps no old path or owner.
    m_owner.reset();
    m_strokeKind = HatchLineKind;
    m_strokePath.reset();
    m_converted.reset();
    m_laid.reset();
    m_strokeColor.reset();
    const QVariant color = coder.decodeObject(QStringLiteral("strokePath_color"));
    // An absent colour decodes to an invalid value and means none; a valid value of another type
    // is reported as an error and leaves the colour unset.
    if (color.typeId() == qMetaTypeId<pf::Color>())
        m_strokeColor = color.value<pf::Color>();
    else if (color.isValid())
        coder.failWithError(QStringLiteral("the colour of a stroke path is no colour"));
    m_lineWidthItem =
        coder.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("strokePath_lineWidthItem"));
    m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(QStringLiteral("strokePath_dashItem"));
}

const pf::PropertyTable& KRVStrokePath::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVStrokePath>(pf::Coding::staticPropertyTable())
            .property("strokeKind", &KRVStrokePath::strokeKind, &KRVStrokePath::setStrokeKind)
            .property("strokeColor", &KRVStrokePath::strokeColor, &KRVStrokePath::setStrokeColor);
    return table;
}
