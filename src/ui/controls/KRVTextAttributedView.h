#pragma once

#include "ui/controls/KRVObservedValues.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>

// A sample of text ("123.45") set with the kerning, expansion and slant of the selection of an
// object controller, centred in the view. The binding "attributedValue" is made once for each
// of the key paths "selection.kerningPoint", "selection.expansion" and
// "selection.stringSlant", and, by an owner whose sample shows the font too,
// "selection.fontName"; a marker for no, several or inapplicable values leaves the sample as
// it is.
class KRVTextAttributedView : public QWidget {
public:
    // What the sample is set with: the font (none when the font named, "Osaka" unless one is
    // bound, cannot be found), the kern in points, the expansion (log of the stretch) and the
    // obliqueness.
    struct Attributes {
        std::optional<QFont> font;
        float kern = 0;
        float expansion = 0;
        float obliqueness = 0;
    };

    static inline const QString attributedValueBinding = QStringLiteral("attributedValue");

    explicit KRVTextAttributedView(QWidget* parent = nullptr);
    ~KRVTextAttributedView() override;

    const QString& text() const { return m_text; }
    // None until the first observed change.
    const std::optional<Attributes>& attributes() const { return m_attributes; }

    float kerningPoint() const { return m_kerning; }
    void setKerningPoint(float point) { m_kerning = point; }
    float expansion() const { return m_expansion; }
    void setExpansion(float expansion) { m_expansion = expansion; }
    float stringSlant() const { return m_slant; }
    void setStringSlant(float slant) { m_slant = slant; }
    // The font of the sample; the empty name stands for "Osaka".
    const QString& fontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }

    // Only "attributedValue" is a binding of this view; others are ignored. The first object
    // bound is kept; later ones only add their key paths.
    void bind(const QString& binding, KRVObservedValues* object, const QString& keyPath);
    // Stops observing every key path bound and forgets the object (the key paths stay).
    void unbind(const QString& binding);
    const QStringList& keyPaths() const { return m_keyPaths; }

    void observeValueForKeyPath(const QString& keyPath, KRVObservedValues* object);
    void upDateAttributes();

    // The sample as drawn: its font (the widget's when there are no attributes yet) and the
    // kern, stretch and shear applied.
    QFont sampleFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text = QStringLiteral("123.45");
    std::optional<Attributes> m_attributes;
    QStringList m_keyPaths;
    KRVObservedValues* m_myObservable = nullptr;
    float m_kerning = 0;
    float m_expansion = 0;
    float m_slant = 0;
    QString m_fontName;
};
