#include "ui/panels/KRVStyleEditNibController.h"

#include "ui/panels/KRVListRowDragging.h"

#include "annotations/KRVAnnotationStyle.h"
#include "annotations/KRVDimension.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVArrowPopUpButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/controls/KRVValueConversion.h"
#include "ui/controls/KRVValueTransformer.h"
#include "ui/panels/KRVResourceImportPaletteController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString styleSelectionPrefix = QStringLiteral("selection.");
// The entry's style, whose values the style fields show.
const QString styleKeyPrefix = QStringLiteral("dimensionStyle.");
// The text settings the sample follows.
const QStringList styleSampleKeys = {QStringLiteral("fontName"), QStringLiteral("kerningPoint"),
                                     QStringLiteral("expansion"), QStringLiteral("stringSlant")};

// Whether the entry has the value: its own text settings always, a style value when the
// entry's style has it (a leader note's style has one arrow and no extension lines).
bool styleEntryHasValue(const KRVDimension& entry, const QString& keyPath)
{
    if (!keyPath.startsWith(styleKeyPrefix))
        return true;
    const auto& style = entry.dimensionStyle();
    return style && style->editPropertyKeys().contains(keyPath.mid(styleKeyPrefix.size()));
}

} // namespace

KRVStyleEditNibController::KRVStyleEditNibController()
    : KRVEditSheetController<KRVStyleManager>(QStringLiteral("Styles"))
{
    setFrameAutosaveName(QStringLiteral("KRVStyleEditPalette"));
    m_controller.setPaletteController(this);
    build();
    setItemOrder(0);
}

KRVStyleEditNibController::~KRVStyleEditNibController()
{
    if (m_sample)
        m_sample->unbind(KRVTextAttributedView::attributedValueBinding);
}

KRVStyleEditNibController& KRVStyleEditNibController::sharedStyleEditNibController()
{
    static KRVStyleEditNibController editor;
    return editor;
}

KRVEditManager KRVStyleEditNibController::paletteEditManager() const
{
    return std::shared_ptr<KRVManager>(editManager());
}

void KRVStyleEditNibController::build()
{
    QWidget& area = contentArea();
    m_controller.setColumnKeys({QStringLiteral("dimensionStyle.styleName")});
    m_controller.setNameKey(QStringLiteral("dimensionStyle.styleName"));
    m_table = new QTableView(&area);
    m_table->setObjectName(QStringLiteral("styleTable"));
    m_table->verticalHeader()->hide();
    m_controller.bindTableView(*m_table);
    auto* add = sheetButton(QStringLiteral("addStyleButton"), QObject::tr("&Add"), &area);
    auto* remove = sheetButton(QStringLiteral("removeStyleButton"), QObject::tr("Remove"), &area);
    auto* import =
        sheetButton(QStringLiteral("importStylesButton"), QObject::tr("&Import…"), &area);
    QObject::connect(add, &QPushButton::clicked, add, [this] { m_controller.add(); });
    QObject::connect(remove, &QPushButton::clicked, remove, [this] { m_controller.remove(); });
    QObject::connect(import, &QPushButton::clicked, import, [this] { importAction(); });

    m_sample = new KRVTextAttributedView(&area);
    m_sample->setObjectName(QStringLiteral("textAttributedView"));
    // Room for the sample in a large font, slanted.
    m_sample->setMinimumSize(240, 48);
    for (const QString& key : styleSampleKeys)
        m_sample->bind(KRVTextAttributedView::attributedValueBinding, &m_controller,
                       styleSelectionPrefix + key);

    auto* styleBox = new QGroupBox(QObject::tr("Dimension"), &area);
    styleBox->setObjectName(QStringLiteral("styleBox"));
    addStyleFields(*new QFormLayout(styleBox));
    auto* textBox = new QGroupBox(QObject::tr("Text"), &area);
    textBox->setObjectName(QStringLiteral("textBox"));
    addTextFields(*new QFormLayout(textBox));
    m_controller.addObserverForKeyPath(this, QStringLiteral("selection.self"),
                                       [this](const QString&) { showSelection(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(import);
    KRVAddRowDragging(m_controller, *m_table, *buttons);
    auto* values = new QHBoxLayout;
    values->addWidget(styleBox, 0, Qt::AlignTop);
    values->addWidget(textBox, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->addWidget(m_sample);
    side->addLayout(values);
    side->addStretch(1);
    auto* list = new QVBoxLayout;
    list->addWidget(m_table, 1);
    list->addLayout(buttons);
    auto* layout = new QHBoxLayout(&area);
    layout->addLayout(list, 1);
    layout->addLayout(side);
}

KRVSheetFields::Getter KRVStyleEditNibController::getter(const QString& keyPath) const
{
    return [this, keyPath] {
        const auto entry = m_controller.selectedObjectAs<KRVDimension>();
        return entry && styleEntryHasValue(*entry, keyPath) ? entry->valueForKeyPath(keyPath)
                                                            : QVariant();
    };
}

KRVSheetFields::Setter KRVStyleEditNibController::setter(const QString& keyPath)
{
    return [this, keyPath](const QVariant& value) {
        m_controller.setValueForKeyPath(value, styleSelectionPrefix + keyPath);
    };
}

void KRVStyleEditNibController::addStyleFields(QFormLayout& form)
{
    QWidget* box = form.parentWidget();
    const auto added = [this](QWidget* control, const QString& key) {
        m_controls.emplace_back(control, styleKeyPrefix + key);
    };
    const auto number = [&](const QString& key, std::optional<double> minimum = std::nullopt) {
        const QString path = styleKeyPrefix + key;
        added(m_fields.addNumber(form, key, KRVTitleText(key), getter(path), setter(path), minimum),
              key);
    };
    const auto arrow = [&](const QString& end) {
        const QString code = QStringLiteral("arrow%1StyleCode").arg(end);
        auto* popUp = new KRVArrowPopUpButton(box);
        popUp->setObjectName(code);
        m_fields.addPopUp(form, *popUp, KRVTitleText(code), getter(styleKeyPrefix + code),
                          setter(styleKeyPrefix + code));
        added(popUp, code);
        // Where the arrowhead sits at its end of the dimension line.
        const QString position = QStringLiteral("arrow%1Position").arg(end);
        added(m_fields.addChoice(
                  form, position, KRVTitleText(position),
                  {QObject::tr("None"), QObject::tr("Inside"), QObject::tr("Outside")}, {0, 1, 2},
                  getter(styleKeyPrefix + position), setter(styleKeyPrefix + position)),
              position);
        // A scale of 0 draws no arrowhead; a negative one would turn it round.
        number(QStringLiteral("arrow%1Scale").arg(end), 0);
    };
    const QString format = QStringLiteral("positiveNumberFormat");
    added(m_fields.addText(form, format, KRVTitleText(format), getter(styleKeyPrefix + format),
                           setter(styleKeyPrefix + format)),
          format);
    arrow(QStringLiteral("1"));
    arrow(QStringLiteral("2"));
    // Each extension line: whether it is drawn, its gap from the measured point and how far
    // it runs past the dimension line; then how far the dimension line runs past each end.
    for (const char* side : {"1", "2"}) {
        const QString line = QStringLiteral("isSupportLine%1").arg(QLatin1String(side));
        added(m_fields.addBox(form, line, KRVTitleText(line), getter(styleKeyPrefix + line),
                              setter(styleKeyPrefix + line)),
              line);
        number(QStringLiteral("space%1Value").arg(QLatin1String(side)));
        number(QStringLiteral("extra%1Value").arg(QLatin1String(side)));
    }
    number(QStringLiteral("corner1Value"));
    number(QStringLiteral("corner2Value"));
}

void KRVStyleEditNibController::addTextFields(QFormLayout& form)
{
    const QString font = QStringLiteral("fontName");
    m_controls.emplace_back(
        m_fields.addText(form, font, KRVTitleText(font), getter(font), setter(font)), font);
    const auto number = [&](const QString& key, std::optional<double> minimum = std::nullopt) {
        m_controls.emplace_back(
            m_fields.addNumber(form, key, KRVTitleText(key), getter(key), setter(key), minimum),
            key);
    };
    // A text of no size has no glyphs to show.
    number(QStringLiteral("fontPoint"), 0.001);
    number(QStringLiteral("kerningPoint"));
    number(QStringLiteral("expansion"));
    // The slant is kept in radians and typed in degrees.
    const QString slant = QStringLiteral("stringSlant");
    const std::shared_ptr<const KRVValueConversion> degrees =
        KRVValueTransformer::valueTransformerForName(QStringLiteral("KRVSlantRatioTransformer"));
    m_controls.emplace_back(
        m_fields.addNumber(
            form, slant, KRVTitleText(slant),
            [get = getter(slant), degrees] { return degrees->transformedValue(get()); },
            [set = setter(slant), degrees](const QVariant& value) {
                set(degrees->reverseTransformedValue(value));
            }),
        slant);
}

QWidget* KRVStyleEditNibController::valueControl(const QString& key) const
{
    for (const auto& [control, path] : m_controls)
        if (path == key || path == styleKeyPrefix + key)
            return control;
    return nullptr;
}

void KRVStyleEditNibController::showSelection()
{
    const auto entry = m_controller.selectedObjectAs<KRVDimension>();
    m_fields.showValues();
    for (const auto& [control, path] : m_controls)
        control->setEnabled(entry && styleEntryHasValue(*entry, path));
}

void KRVStyleEditNibController::setContentObject(std::shared_ptr<KRVStyleManager> manager)
{
    KRVEditSheetController<KRVStyleManager>::setContentObject(manager);
    m_editStyles.clear();
    if (!manager) {
        m_controller.unbindContent();
        return;
    }
    for (const std::shared_ptr<KRVDimension>& entry : manager->styles())
        if (entry)
            m_editStyles.push_back(std::dynamic_pointer_cast<KRVDimension>(entry->copy()));
    m_controller.bindContentToEditManager();
    if (const auto current = manager->currentDimensionWithStyle())
        m_controller.setSelectedObject(current);
    m_table->setFocus(Qt::OtherFocusReason);
}

void KRVStyleEditNibController::applyEditProperties()
{
    const std::shared_ptr<KRVStyleManager> manager = editManager();
    const auto selected = m_controller.selectedObjectAs<KRVDimension>();
    if (!manager || !selected)
        return;
    const long index = manager->indexOfDimensionWithStyle(selected.get());
    if (index >= 0 && index < manager->stylesCount())
        manager->setCurrentIndex(index);
}

void KRVStyleEditNibController::discardEditProperties()
{
    if (const std::shared_ptr<KRVStyleManager> manager = editManager()) {
        std::vector<std::shared_ptr<KRVDimension>> copies;
        for (const auto& copy : m_editStyles)
            if (copy)
                copies.push_back(copy);
        manager->setStyles(std::move(copies));
    }
}

void KRVStyleEditNibController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    m_controller.setSortDescriptor(QStringLiteral("dimensionStyle.styleName"), order == 0);
}

void KRVStyleEditNibController::importAction()
{
    KRVResourceImportPaletteController::sharedStyleImportPaletteController().runImport(m_controller,
                                                                                       &window());
}
