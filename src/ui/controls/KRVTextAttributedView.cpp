/*
 * Shows a text sample that follows observed values. bind registers a callback per key path; a
 * change reaches observeValueForKeyPath, which stores the value through a setter, rebuilds the
 * attributes with upDateAttributes and schedules a repaint. paintEvent draws from those attributes
 * by way of sampleFont, so calling a setter alone changes nothing on screen until upDateAttributes
 * has run. The observed object is held as a plain pointer and must live until unbind or the view's
 * destruction.
 */
#include "ui/controls/KRVTextAttributedView.h"

#include "annotations/KRVStringAttributes.h"
#include "platform/FontMetrics.h"
#include "resources/KRVLineUnits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString sampleKerningKeyPath = QStringLiteral("selection.kerningPoint");
const QString sampleExpansionKeyPath = QStringLiteral("selection.expansion");
const QString sampleSlantKeyPath = QStringLiteral("selection.stringSlant");
const QString sampleFontNameKeyPath = QStringLiteral("selection.fontName");
const QString sampleFontFamily = QStringLiteral("Osaka");
constexpr double sampleFontPoints = 20;

// The installed font a name stands for: through the font configuration "Osaka" stands for the
// Japanese face the system has. None when no font can be loaded.
std::optional<QFont> sampleFontNamed(const QString& name)
{
    // The metrics object resolves the name to a family; the QFont is built from that resolved
    // family, not from the name asked for.
    const pf::FontMetrics metrics(name.isEmpty() ? sampleFontFamily : name, sampleFontPoints);
    if (!metrics.isValid())
        return std::nullopt;
    QFont font(metrics.familyName());
    font.setPointSizeF(sampleFontPoints);
    return font;
}

} // namespace

KRVTextAttributedView::KRVTextAttributedView(QWidget* parent) : QWidget(parent) {}

KRVTextAttributedView::~KRVTextAttributedView()
{
    // Without this the object would keep a callback into a destroyed view.
    if (m_myObservable)
        unbind(attributedValueBinding);
}

void KRVTextAttributedView::bind(const QString& binding, KRVObservedValues* object,
                                 const QString& keyPath)
{
    if (binding != attributedValueBinding || !object)
        return;
    object->addObserverForKeyPath(this, keyPath, [this, object](const QString& changed) {
        observeValueForKeyPath(changed, object);
    });
    m_keyPaths.append(keyPath);
    if (!m_myObservable)
        m_myObservable = object;
}

void KRVTextAttributedView::unbind(const QString& binding)
{
    if (binding != attributedValueBinding || !m_myObservable)
        return;
    for (const QString& keyPath : std::as_const(m_keyPaths))
        m_myObservable->removeObserverForKeyPath(this, keyPath);
    m_myObservable = nullptr;
}

void KRVTextAttributedView::observeValueForKeyPath(const QString& keyPath,
                                                   KRVObservedValues* object)
{
    // Changes from an object other than the one kept by bind are ignored.
    if (!object || object != m_myObservable)
        return;
    const QVariant value = object->valueForKeyPath(keyPath);
    const bool sampled = keyPath == sampleKerningKeyPath || keyPath == sampleExpansionKeyPath ||
                         keyPath == sampleSlantKeyPath;
    if (keyPath == sampleFontNameKeyPath) {
        if (KRVIsSelectionMarker(value))
            return;
        setFontName(value.toString());
    } else if (sampled) {
        // Returning before upDateAttributes leaves both the stored number and the drawn sample
        // untouched.
        if (KRVIsSelectionMarker(value))
            return;
        const float number = value.toFloat();
        if (keyPath == sampleKerningKeyPath)
            setKerningPoint(number);
        else if (keyPath == sampleExpansionKeyPath)
            setExpansion(number);
        else
            setStringSlant(number);
    }
    upDateAttributes();
    update();
}

// The kerning is a paper length in millimetres; the sample is set in points.
void KRVTextAttributedView::upDateAttributes()
{
    Attributes attributes;
    attributes.font = sampleFontNamed(m_fontName);
    attributes.kern = static_cast<float>(m_kerning * KRVPointsPerMillimetre);
    attributes.expansion = m_expansion;
    attributes.obliqueness = m_slant;
    m_attributes = attributes;
}

QFont KRVTextAttributedView::sampleFont() const
{
    // Before the first change the widget's own font is used; any change, even of the kerning
    // alone, then brings in the named font.
    QFont font = m_attributes && m_attributes->font ? *m_attributes->font : this->font();
    if (m_attributes) {
        if (std::isfinite(m_attributes->kern))
            font.setLetterSpacing(QFont::AbsoluteSpacing, m_attributes->kern);
        // The expansion is a natural logarithm: 0.693 gives a stretch of 200 percent, -0.693 gives
        // 50. Zero means unstretched and is skipped. QFont takes stretches from 1 to 4000.
        if (m_attributes->expansion != 0 && std::isfinite(m_attributes->expansion))
            font.setStretch(
                std::clamp(int(std::lround(100 * std::exp(m_attributes->expansion))), 1, 4000));
    }
    return font;
}

void KRVTextAttributedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont font = sampleFont();
    const QFontMetricsF metrics(font, this);
    const double width = metrics.horizontalAdvance(m_text);
    const double height = metrics.height();
    const QPointF origin((this->width() - width) / 2, (this->height() - height) / 2);
    painter.save();
    painter.setFont(font);
    // drawText places text by its baseline, so the origin moves down from the top of the centred
    // box by the ascent.
    painter.translate(origin.x(), origin.y() + metrics.ascent());
    // Combined with the translation rather than replacing it, so the slant is taken about the
    // baseline's start; centring uses the unslanted width.
    if (m_attributes)
        painter.setTransform(KRVSlantTransform(m_attributes->obliqueness), true);
    painter.drawText(QPointF(0, 0), m_text);
    painter.restore();
}
