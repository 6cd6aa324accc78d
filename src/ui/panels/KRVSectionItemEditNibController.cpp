/*
 * Edits one section and the grid of its view in a sheet, working on copies so that the originals
 * keep their values until the edit is accepted. setContentObject makes the copies and fills the
 * fields; the field callbacks look up m_editItem and m_editGrid when they run, which lets one set
 * of widgets serve one section after another. acceptEditProperties checks the name, and
 * applyEditProperties carries the values back to the section and its live grid. Either copy can be
 * null, so the accessors test for it.
 */
#include "ui/panels/KRVSectionItemEditNibController.h"

#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "view/KRVGrid.h"
#include "view/KRVTabViewItem.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

void alertName(const QString& message, const QString& informative)
{
    const QString table = QStringLiteral("LocalizableAlertMessage");
    pf::Alert alert;
    alert.messageText = pf::StringTable::localizedString(message, table);
    alert.informativeText = pf::StringTable::localizedString(informative, table);
    alert.buttons = {
        pf::StringTable::localizedString(QStringLiteral("OK"), QStringLiteral("Localizable"))};
    alert.runModal();
}

} // namespace

KRVSectionItemEditNibController::KRVSectionItemEditNibController()
    : KRVEditSheetController(QStringLiteral("Section"))
{
    setFrameAutosaveName(QStringLiteral("KRVSectionItemEditPalette"));
    // The widgets are built here rather than on demand, so showEditItem and the accessors can use
    // their pointers unchecked. The shared editor must therefore first be asked for after the
    // application object exists, as Qt widgets require.
    build();
}

KRVSectionItemEditNibController&
KRVSectionItemEditNibController::sharedSectionItemEditNibController()
{
    static KRVSectionItemEditNibController editor;
    return editor;
}

QVariant KRVSectionItemEditNibController::editValue(const QString& key) const
{
    if (!m_editItem)
        return QVariant();
    // The two origin keys are answered here from the section's single origin point; any other key
    // is passed on to the copy.
    if (key == QLatin1String("originX"))
        return m_editItem->originPoint().x;
    if (key == QLatin1String("originY"))
        return m_editItem->originPoint().y;
    return m_editItem->valueForKey(key);
}

void KRVSectionItemEditNibController::setEditValue(const QVariant& value, const QString& key)
{
    if (!m_editItem)
        return;
    // The whole point is read first so that setting one coordinate keeps the other: with an origin
    // of (3, 4), the value 10 for originX stores (10, 4).
    NSPoint origin = m_editItem->originPoint();
    if (key == QLatin1String("originX")) {
        origin.x = value.toDouble();
        m_editItem->setOriginPoint(origin);
    } else if (key == QLatin1String("originY")) {
        origin.y = value.toDouble();
        m_editItem->setOriginPoint(origin);
    } else {
        m_editItem->setValueForKey(value, key);
    }
}

QVariant KRVSectionItemEditNibController::gridValue(const QString& key) const
{
    return m_editGrid ? m_editGrid->valueForKey(key) : QVariant();
}

void KRVSectionItemEditNibController::setGridValue(const QVariant& value, const QString& key)
{
    if (m_editGrid)
        m_editGrid->setValueForKey(value, key);
}

void KRVSectionItemEditNibController::build()
{
    QWidget& area = contentArea();
    auto* column = new QVBoxLayout(&area);
    auto* sectionForm = new QFormLayout;
    column->addLayout(sectionForm);
    m_titleField = new QLineEdit(&area);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    // This signal also fires when showEditItem sets the text, not just on typing. That merely
    // writes the copy's own name back to it, and the null test covers the sheet with no section.
    QObject::connect(m_titleField, &QLineEdit::textChanged, m_titleField,
                     [this](const QString& text) {
                         if (m_editItem)
                             m_editItem->setSectionName(text);
                     });
    sectionForm->addRow(QObject::tr("Name"), m_titleField);

    // The callbacks capture the key as a QString by value, because they are handed to m_fields and
    // run after this function has returned.
    const auto number = [this, sectionForm](const char* key, const QString& label,
                                            std::optional<double> minimum = std::nullopt) {
        const QString name = QString::fromLatin1(key);
        m_fields.addNumber(
            *sectionForm, name, label, [this, name] { return editValue(name); },
            [this, name](const QVariant& value) { setEditValue(value, name); }, minimum);
    };
    number("originX", QObject::tr("Origin X"));
    number("originY", QObject::tr("Origin Y"));
    number("positionX", QObject::tr("Position X"));
    number("positionY", QObject::tr("Position Y"));
    number("angle", QObject::tr("Angle"));
    // A ratio of 0 has no inverse: the section could not be shown.
    constexpr double leastRatio = 1e-6;
    number("ratio_x", QObject::tr("Scale X 1 :"), leastRatio);
    number("ratio_y", QObject::tr("Scale Y 1 :"), leastRatio);

    auto* box = new QGroupBox(QObject::tr("Grid"), &area);
    box->setObjectName(QStringLiteral("gridBox"));
    column->addWidget(box);
    // Creating the layout on the group box makes the box its parentWidget; addGridFields relies on
    // that to find the parent for its colour wells.
    addGridFields(*new QFormLayout(box));
    column->addStretch(1);
}

void KRVSectionItemEditNibController::addGridFields(QFormLayout& form)
{
    QWidget* box = form.parentWidget();
    // The callbacks made by get and set hold their own copy of the name, so they stay valid after
    // this call. The helpers number, check and colorWell refer to locals instead and must not be
    // stored.
    const auto get = [this](const QString& name) {
        return [this, name] { return gridValue(name); };
    };
    const auto set = [this](const QString& name) {
        return [this, name](const QVariant& value) { setGridValue(value, name); };
    };
    const auto number = [&](const char* key, const QString& label, double minimum) {
        const QString name = QString::fromLatin1(key);
        m_fields.addNumber(form, name, label, get(name), set(name), minimum, std::nullopt);
    };
    const auto check = [&](const char* key, const QString& label) {
        const QString name = QString::fromLatin1(key);
        m_fields.addBox(form, name, label, get(name), set(name));
    };
    // Colours bypass the key-based accessors: the setter comes as a member pointer and is called
    // on whichever grid copy is current when a colour is picked, so m_editGrid is tested at that
    // moment.
    const auto colorWell = [&](const char* name, const QString& label,
                               void (KRVGrid::*setColor)(const std::optional<pf::Color>&)) {
        auto* well = new KRVColorButton(box);
        well->setObjectName(QString::fromLatin1(name));
        form.addRow(label, well);
        QObject::connect(well, &KRVColorButton::colorPicked, well, [this, well, setColor] {
            if (m_editGrid)
                (m_editGrid.get()->*setColor)(well->selectedColor());
        });
        return well;
    };
    check("showGrid", QObject::tr("Show grid"));
    check("showOnlyInSheet", QObject::tr("Only in the sheet"));
    // Labels and stored values are matched by position: Lines sets gridType to 0 and Dots sets it
    // to 1.
    m_fields.addChoice(form, QStringLiteral("gridType"), QObject::tr("Type"),
                       {QObject::tr("Lines"), QObject::tr("Dots")}, {0, 1},
                       get(QStringLiteral("gridType")), set(QStringLiteral("gridType")));
    // A spacing of 0 draws no grid; the field asks for one that draws.
    number("spacing", QObject::tr("Spacing"), 1e-6);
    number("gridWidth", QObject::tr("Line width"), 0);
    m_gridColorWell = colorWell("gridColor", QObject::tr("Colour"), &KRVGrid::setGridColor);
    check("subGrid", QObject::tr("Sub-grid"));
    // The count starts at 1 and its upper bound follows the platform's long, 2147483647 where long
    // has 32 bits.
    m_fields.addCount(form, QStringLiteral("numOfDivide"), QObject::tr("Divisions"),
                      get(QStringLiteral("numOfDivide")), set(QStringLiteral("numOfDivide")), 1,
                      qulonglong(std::numeric_limits<long>::max()));
    number("subGridWidth", QObject::tr("Sub-grid line width"), 0);
    m_subGridColorWell =
        colorWell("subGridColor", QObject::tr("Sub-grid colour"), &KRVGrid::setSubGridColor);
}

void KRVSectionItemEditNibController::showEditItem()
{
    // The title field and the two colour wells are not part of m_fields, so they are filled
    // separately below. Both copies must be in place before this runs.
    m_fields.showValues();
    m_titleField->setText(m_editItem ? m_editItem->sectionName() : QString());
    m_gridColorWell->setSelectedColor(m_editGrid ? m_editGrid->gridColor()
                                                 : std::optional<pf::Color>());
    m_subGridColorWell->setSelectedColor(m_editGrid ? m_editGrid->subGridColor()
                                                    : std::optional<pf::Color>());
}

void KRVSectionItemEditNibController::setContentObject(std::shared_ptr<KRVSectionItem> section)
{
    KRVEditSheetController::setContentObject(section);
    m_editItem = section ? section->copy() : nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = section ? section->tabViewItem() : nullptr;
    // A section without a view, or a view without a grid, leaves this null. The copy from the
    // section edited before is dropped too, so grid edits cannot land in a stale one.
    m_editGrid = tab && tab->grid() ? tab->grid()->copy() : nullptr;
    showEditItem();
    if (section)
        m_titleField->setFocus();
}

QLineEdit& KRVSectionItemEditNibController::titleField()
{
    return *m_titleField;
}

KRVRealTextField* KRVSectionItemEditNibController::numberField(const QString& key) const
{
    return m_fields.numberField(key);
}

KRVUIntegerTextField* KRVSectionItemEditNibController::countField(const QString& key) const
{
    return m_fields.countField(key);
}

bool KRVSectionItemEditNibController::acceptEditProperties()
{
    const std::shared_ptr<KRVSectionItem>& section = item();
    if (!section || !m_editItem)
        return true;
    const QString name = m_editItem->sectionName();
    if (name.isEmpty()) {
        alertName(QStringLiteral("name field is blank"),
                  QStringLiteral("you should fill a name to the field"));
        return false;
    }
    // The sections of the edited section's own document: another window may be in front
    // while this sheet is up.
    const std::shared_ptr<KRVSectionManager> sections = section->manager();
    const std::shared_ptr<KRVSectionItem> named =
        sections ? sections->sectionItemFromName(name) : nullptr;
    // The edited section still has its old name in the document. Keeping that name finds the
    // section itself, which is allowed; taking B while another section is called B finds that one
    // and is refused.
    if (named && named != section) {
        alertName(QStringLiteral("this name is already used"),
                  QStringLiteral("you should change the name"));
        return false;
    }
    return true;
}

void KRVSectionItemEditNibController::applyEditProperties()
{
    const std::shared_ptr<KRVSectionItem>& section = item();
    if (!section || !m_editItem)
        return;
    // The origin and the grid are stored with the document, but their setters mark nothing.
    const NSPoint origin = section->originPoint();
    // Compared before the setters below run, since afterwards the two sides would be equal and no
    // change would be seen.
    bool unmarkedChange =
        origin.x != m_editItem->originPoint().x || origin.y != m_editItem->originPoint().y;
    section->setSectionName(m_editItem->sectionName());
    section->setOriginPoint(m_editItem->originPoint());
    section->setPositionX(m_editItem->positionX());
    section->setPositionY(m_editItem->positionY());
    section->setAngle(m_editItem->angle());
    section->setRatio_x(m_editItem->ratio_x());
    section->setRatio_y(m_editItem->ratio_y());

    const std::shared_ptr<KRVTabViewItem> tab = section->tabViewItem();
    // Values are written into the view's existing grid object instead of swapping in the copy, so
    // whoever holds that grid sees the new settings.
    if (tab && tab->grid() && m_editGrid) {
        KRVGrid& grid = *tab->grid();
        const KRVGrid& edited = *m_editGrid;
        // The first operand carries an origin change along. Raising only the spacing from 10 to 20
        // also makes the flag true, while equal values throughout leave it false. A property added
        // to the grid fields has to join both this comparison and the setters below.
        unmarkedChange =
            unmarkedChange || grid.spacing() != edited.spacing() ||
            grid.gridWidth() != edited.gridWidth() || grid.showGrid() != edited.showGrid() ||
            grid.showOnlyInSheet() != edited.showOnlyInSheet() ||
            grid.gridColor() != edited.gridColor() || grid.gridType() != edited.gridType() ||
            grid.subGrid() != edited.subGrid() || grid.numOfDivide() != edited.numOfDivide() ||
            grid.subGridColor() != edited.subGridColor() ||
            grid.subGridWidth() != edited.subGridWidth();
        grid.setSpacing(edited.spacing());
        grid.setGridWidth(edited.gridWidth());
        grid.setShowGrid(edited.showGrid());
        grid.setShowOnlyInSheet(edited.showOnlyInSheet());
        grid.setGridColor(edited.gridColor());
        grid.setGridType(edited.gridType());
        grid.setSubGrid(edited.subGrid());
        grid.setNumOfDivide(edited.numOfDivide());
        grid.setSubGridColor(edited.subGridColor());
        grid.setSubGridWidth(edited.subGridWidth());
    }
    if (unmarkedChange)
        section->setDirtyFlag(true);
}
