#include "platform/PageLayoutDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double pointsPerMillimetre = 72.0 / 25.4;
constexpr double factorPerPercent = 0.01;

// The named papers offered; every other size is custom.
const QPageSize::PageSizeId namedPapers[] = {
    QPageSize::A0,     QPageSize::A1,    QPageSize::A2,      QPageSize::A3,
    QPageSize::A4,     QPageSize::A5,    QPageSize::JisB4,   QPageSize::JisB5,
    QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid,
};
constexpr int customPaperIndex = int(std::size(namedPapers));

// The portrait size of a named paper in points, exactly: from the size it is defined by, in
// millimetres or inches. Whole points (QPageSize::sizePoints) make A4 595 × 842, a sheet of
// 297 × 209.9 mm across on which a sheet twice its height no longer fits on two pages.
QSizeF portraitPoints(QPageSize::PageSizeId id)
{
    const QPageSize paper(id);
    const QSizeF defined = paper.definitionSize();
    switch (paper.definitionUnits()) {
    case QPageSize::Millimeter:
        return defined * pointsPerMillimetre;
    case QPageSize::Inch:
        return defined * 72.0;
    default:
        return paper.size(QPageSize::Point);
    }
}

// The named paper of that size in either orientation, to within a point; the custom entry for
// another size.
int paperIndexOf(QSizeF paper)
{
    const double shorter = std::min(paper.width(), paper.height());
    const double longer = std::max(paper.width(), paper.height());
    for (int index = 0; index < customPaperIndex; ++index) {
        const QSizeF named = portraitPoints(namedPapers[index]);
        if (std::abs(named.width() - shorter) <= 1.0 && std::abs(named.height() - longer) <= 1.0)
            return index;
    }
    return customPaperIndex;
}

QDoubleSpinBox* makeField(double minimum, double maximum, const QString& unit, QWidget* parent)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setDecimals(1);
    field->setRange(minimum, maximum);
    field->setSuffix(QLatin1Char(' ') + unit);
    field->setKeyboardTracking(false);
    return field;
}

// What the field shows for a stored number: the number in the field's unit, rounded to its
// decimals and held within its range.
double shownValue(const QDoubleSpinBox& field, double stored, double storedPerShown)
{
    const double scale = std::pow(10.0, field.decimals());
    const double shown = std::round(stored / storedPerShown * scale) / scale;
    return std::clamp(shown, field.minimum(), field.maximum());
}

// The stored number the field stands for: the stored one while the field still shows it, the
// field's value otherwise.
double storedValue(const QDoubleSpinBox& field, double stored, double storedPerShown)
{
    if (std::abs(field.value() - shownValue(field, stored, storedPerShown)) < 1e-9)
        return stored;
    return field.value() * storedPerShown;
}

} // namespace

PageLayoutDialog::PageLayoutDialog(const PrintInfo& printInfo, QWidget* parent)
    : QDialog(parent), m_printInfo(printInfo)
{
    setObjectName(QStringLiteral("PageLayoutDialog"));
    setWindowTitle(tr("Page Setup"));

    m_paperSize = new QComboBox(this);
    for (QPageSize::PageSizeId id : namedPapers)
        m_paperSize->addItem(QPageSize::name(id));
    m_paperSize->addItem(tr("Custom"));
    m_paperWidth = makeField(1, 10000, tr("mm"), this);
    m_paperHeight = makeField(1, 10000, tr("mm"), this);
    auto* paperLengths = new QHBoxLayout;
    paperLengths->addWidget(m_paperWidth);
    paperLengths->addWidget(new QLabel(QStringLiteral("×"), this));
    paperLengths->addWidget(m_paperHeight);

    m_portrait = new QRadioButton(tr("Portrait"), this);
    m_landscape = new QRadioButton(tr("Landscape"), this);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    m_scale = makeField(1, 10000, QStringLiteral("%"), this);
    for (QDoubleSpinBox*& margin : m_margins)
        margin = makeField(0, 10000, tr("mm"), this);
    m_noRoom = new QLabel(tr("The margins leave no room on the paper."), this);

    auto* form = new QFormLayout;
    form->addRow(tr("Paper size:"), m_paperSize);
    form->addRow(QString(), paperLengths);
    form->addRow(tr("Orientation:"), orientation);
    form->addRow(tr("Scale:"), m_scale);
    form->addRow(tr("Left margin:"), m_margins[Left]);
    form->addRow(tr("Right margin:"), m_margins[Right]);
    form->addRow(tr("Top margin:"), m_margins[Top]);
    form->addRow(tr("Bottom margin:"), m_margins[Bottom]);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_noRoom);
    layout->addWidget(buttons);

    showSettings();
    connect(m_paperSize, &QComboBox::activated, this, &PageLayoutDialog::paperSizeChosen);
    connect(m_portrait, &QAbstractButton::clicked, this, [this] { orientationChosen(false); });
    connect(m_landscape, &QAbstractButton::clicked, this, [this] { orientationChosen(true); });
    for (QDoubleSpinBox* field : {m_paperWidth, m_paperHeight, m_scale, m_margins[Left],
                                  m_margins[Right], m_margins[Top], m_margins[Bottom]})
        connect(field, &QDoubleSpinBox::valueChanged, this, &PageLayoutDialog::fieldEdited);
}

void PageLayoutDialog::paperSizeChosen(int index)
{
    m_customChosen = index == customPaperIndex;
    if (index < 0 || index >= customPaperIndex) {
        showSettings();
        return;
    }
    const QSizeF paper = m_printInfo.paperSize();
    const QSizeF portrait = portraitPoints(namedPapers[index]);
    // The named paper keeps the orientation the paper had.
    m_printInfo.setPaperSize(paper.width() > paper.height() ? portrait.transposed() : portrait);
    showSettings();
}

void PageLayoutDialog::orientationChosen(bool landscape)
{
    const QSizeF paper = m_printInfo.paperSize();
    if (landscape != (paper.width() > paper.height()) && paper.width() != paper.height())
        m_printInfo.setPaperSize(paper.transposed());
    showSettings();
}

void PageLayoutDialog::fieldEdited()
{
    if (m_showing)
        return;
    const auto edit = [](const QDoubleSpinBox& field, double stored, double storedPerShown,
                         const auto& set) {
        const double value = storedValue(field, stored, storedPerShown);
        if (value != stored)
            set(value);
    };
    const QSizeF paper = m_printInfo.paperSize();
    const QSizeF edited(storedValue(*m_paperWidth, paper.width(), pointsPerMillimetre),
                        storedValue(*m_paperHeight, paper.height(), pointsPerMillimetre));
    if (edited != paper)
        m_printInfo.setPaperSize(edited);
    edit(*m_scale, m_printInfo.scalingFactor(), factorPerPercent,
         [this](double value) { m_printInfo.setScalingFactor(value); });
    edit(*m_margins[Left], m_printInfo.leftMargin(), pointsPerMillimetre,
         [this](double value) { m_printInfo.setLeftMargin(value); });
    edit(*m_margins[Right], m_printInfo.rightMargin(), pointsPerMillimetre,
         [this](double value) { m_printInfo.setRightMargin(value); });
    edit(*m_margins[Top], m_printInfo.topMargin(), pointsPerMillimetre,
         [this](double value) { m_printInfo.setTopMargin(value); });
    edit(*m_margins[Bottom], m_printInfo.bottomMargin(), pointsPerMillimetre,
         [this](double value) { m_printInfo.setBottomMargin(value); });
    showSettings();
}

void PageLayoutDialog::setField(QDoubleSpinBox& field, double value)
{
    // A field that already shows the value is left alone: setting it again would move the
    // cursor of the user typing in it.
    if (std::abs(field.value() - value) >= 1e-9)
        field.setValue(value);
}

void PageLayoutDialog::showSettings()
{
    m_showing = true;
    const QSizeF paper = m_printInfo.paperSize();
    const int paperIndex = m_customChosen ? customPaperIndex : paperIndexOf(paper);
    m_paperSize->setCurrentIndex(paperIndex);
    setField(*m_paperWidth, shownValue(*m_paperWidth, paper.width(), pointsPerMillimetre));
    setField(*m_paperHeight, shownValue(*m_paperHeight, paper.height(), pointsPerMillimetre));
    m_paperWidth->setEnabled(paperIndex == customPaperIndex);
    m_paperHeight->setEnabled(paperIndex == customPaperIndex);
    (paper.width() > paper.height() ? m_landscape : m_portrait)->setChecked(true);
    setField(*m_scale, shownValue(*m_scale, m_printInfo.scalingFactor(), factorPerPercent));
    const double margins[] = {m_printInfo.leftMargin(), m_printInfo.rightMargin(),
                              m_printInfo.topMargin(), m_printInfo.bottomMargin()};
    for (int margin = Left; margin <= Bottom; ++margin)
        setField(*m_margins[margin],
                 shownValue(*m_margins[margin], margins[margin], pointsPerMillimetre));
    m_showing = false;

    const bool room = margins[Left] + margins[Right] < paper.width() &&
                      margins[Top] + margins[Bottom] < paper.height() &&
                      m_printInfo.scalingFactor() > 0;
    m_ok->setEnabled(room);
    m_noRoom->setVisible(!room);
}

} // namespace pf
