#include "ui/panels/KRVGradientPanelController.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "geometry/KRVTolerances.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVGradientValue.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVColorWell.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/panels/KRVGradientCollectionView.h"
#include "ui/panels/KRVGradientView.h"
#include "ui/panels/KRVPatternView.h"
#include "ui/panels/KRVgSlider.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString locationKey = QStringLiteral("location");
const QString colorKey = QStringLiteral("gColor");
const QString ratioKey = QStringLiteral("ratio");

// The edit gradient's values the controls change; each change reaches the selected shapes.
const QStringList editGradientKeys = {
    QStringLiteral("gradientType"),      QStringLiteral("linerAngle"),
    QStringLiteral("rPositionX"),        QStringLiteral("rPositionY"),
    QStringLiteral("gradientAlpha"),     QStringLiteral("patternScale"),
    QStringLiteral("patternRotation"),   QStringLiteral("patternAlpha"),
    QStringLiteral("patternOverlapped"),
};

QString selectionKeyPath(const QString& key)
{
    return QStringLiteral("selection.") + key;
}

std::shared_ptr<KRVGradient> gradientFill(const KRVShape& shape)
{
    const KRVFill fill = shape.fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    return gradient ? *gradient : nullptr;
}

// The selected shapes of a window's current view; none.
const std::vector<std::shared_ptr<KRVShape>>* viewSelection(const KRVDrawWindowController* window)
{
    const KRVDrawingView* view = window ? window->currentView() : nullptr;
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    return selection && selection->selectedShapes() ? &*selection->selectedShapes() : nullptr;
}

} // namespace

KRVGradientPanelController& KRVGradientPanelController::sharedGradientPanelController()
{
    static KRVGradientPanelController controller;
    return controller;
}

KRVGradientPanelController::KRVGradientPanelController()
    : KRVPanelController(QStringLiteral("Gradients"), QStringLiteral("KRVGradientPanel")),
      m_currentGValueIndex(KRVNotFound)
{
    m_itemsController.setPaletteController(this);
    for (const QString& key : editGradientKeys)
        m_editGradientController.addObserverForKeyPath(
            this, selectionKeyPath(key), [this](const QString&) { editGradientValueDidChange(); });
}

KRVGradientPanelController::~KRVGradientPanelController() = default;

KRVEditManager KRVGradientPanelController::paletteEditManager() const
{
    if (!m_editManager)
        return std::monostate();
    // The application owns its gradient manager; the panel only points at it.
    return std::shared_ptr<KRVGradientManager>(std::shared_ptr<KRVGradientManager>(),
                                               m_editManager);
}

void KRVGradientPanelController::setContentObject(KRVGradientManager* manager)
{
    const auto views = [this](KRVGradientPanelController* bound) {
        if (!isWindowLoaded())
            return;
        m_gSlider->bind(bound);
        m_gView->bind(bound);
        m_pView->bind(bound);
    };
    if (manager) {
        m_editManager = manager;
        m_itemsController.bindContentToEditManager();
        m_itemsController.addObserverForKeyPath(
            this, QStringLiteral("selection"),
            [this](const QString&) { itemsSelectionDidChange(); });
        views(this);
        updateUI();
    } else {
        m_itemsController.removeObserverForKeyPath(this, QStringLiteral("selection"));
        m_editManager = nullptr;
        m_itemsController.unbindContent();
        views(nullptr);
    }
}

void KRVGradientPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (document == this->document())
        return;
    KRVPanelController::setDocument(document);
    // Another document window came to the front: what it has selected is shown, and nothing
    // of the gradient edited before is written into it.
    if (document)
        loadEditGradientFromShapes(viewSelection(document->drawWindowController()));
}

bool KRVGradientPanelController::windowShouldClose()
{
    setContentObject(nullptr);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (QAction* item = delegate.mainMenuManager().menuItemFromRepresentedObject(
            QStringLiteral("showGradientPanel")))
        item->setChecked(false);
    delegate.panelManager().setIsShowGradientPanel(true);
    return true;
}

void KRVGradientPanelController::addGradient(const std::shared_ptr<KRVGradient>& gradient)
{
    if (m_editManager) {
        m_itemsController.addObject(gradient);
        return;
    }
    KRVAppDelegate::sharedAppDelegate().gradientManager().addGradient(gradient);
}

void KRVGradientPanelController::setEditGradient(std::shared_ptr<KRVGradient> gradient)
{
    m_editGradient = std::move(gradient);
    m_editGradientController.setContentObject(m_editGradient);
    if (!m_editGradient || m_currentGValueIndex >= m_editGradient->countOfValues())
        m_currentGValueIndex = KRVNotFound;
    showEditGradientValues();
    updateColorWell();
    if (isWindowLoaded()) {
        m_gSlider->update();
        m_gView->editGradientDidChange();
        m_pView->editGradientDidChange();
    }
}

void KRVGradientPanelController::updateUI()
{
    updateSelectedShapes();
    if (isWindowLoaded()) {
        m_collectionView->update();
        m_gSlider->update();
        m_gView->editGradientDidChange();
        m_pView->editGradientDidChange();
    }
}

std::shared_ptr<KRVGradient> KRVGradientPanelController::currentGradient() const
{
    return m_itemsController.selectedObjectAs<KRVGradient>();
}

long KRVGradientPanelController::currentGValueIndex() const
{
    return m_editGradient ? m_currentGValueIndex : KRVNotFound;
}

void KRVGradientPanelController::setCurrentGValueIndex(long index)
{
    if (!m_editGradient)
        return;
    if (index != KRVNotFound && (index < 0 || index >= m_editGradient->countOfValues()))
        return;
    m_currentGValueIndex = index;
    updateColorWell();
    if (isWindowLoaded())
        m_gSlider->update();
}

void KRVGradientPanelController::updateColorWell()
{
    if (!m_editGradient || !m_colorWell)
        return;
    const QVariant color = objectEditGradientInValuesAtIndex(currentGValueIndex(), colorKey);
    if (color.isValid())
        m_colorWell->setSelectedColor(color.value<pf::Color>());
}

const std::vector<std::shared_ptr<KRVShape>>* KRVGradientPanelController::selectedShapes() const
{
    const std::shared_ptr<KRVDocument> shown = document();
    return shown ? viewSelection(shown->drawWindowController()) : nullptr;
}

void KRVGradientPanelController::writeFill(bool gradientFilledOnly)
{
    const auto* shapes = selectedShapes();
    if (!shapes || shapes->empty() || !m_editGradient)
        return;
    // The shapes get copies: the edit gradient goes on changing after this.
    for (const auto& shape : *shapes) {
        if (!shape || (gradientFilledOnly && !gradientFill(*shape)))
            continue;
        shape->setFillColor(m_editGradient->copy());
        shape->didChange();
    }
}

void KRVGradientPanelController::updateSelectedShapes()
{
    const auto* shapes = selectedShapes();
    if (!shapes || shapes->empty())
        return;
    if (m_editGradient) {
        writeFill(true);
    } else if (const auto first = firstGradientInShapes(shapes)) {
        setEditGradient(first->copy());
    }
}

void KRVGradientPanelController::applyEditGradientToSelectedShapes()
{
    if (!document())
        return;
    if (m_editGradient) {
        writeFill(false);
    } else if (const auto selected = currentGradient()) {
        setEditGradient(selected);
        updateColorWell();
    }
}

std::shared_ptr<KRVGradient> KRVGradientPanelController::firstGradientInShapes(
    const std::vector<std::shared_ptr<KRVShape>>* shapes)
{
    if (!shapes)
        return nullptr;
    for (const auto& shape : *shapes)
        if (shape)
            if (auto gradient = gradientFill(*shape))
                return gradient;
    return nullptr;
}

void KRVGradientPanelController::receiveSelectedShapeDidChange(
    const KRVSelectManager* selectManager)
{
    loadEditGradientFromShapes(selectManager && selectManager->selectedShapes()
                                   ? &*selectManager->selectedShapes()
                                   : nullptr);
}

void KRVGradientPanelController::loadEditGradientFromShapes(
    const std::vector<std::shared_ptr<KRVShape>>* shapes)
{
    // A copy, never the shape's own fill: an edit changes the shapes only through the fresh
    // fills written into them, so undo can give the old fill back unchanged.
    m_updateFlag = false;
    const auto first = firstGradientInShapes(shapes);
    setEditGradient(first ? first->copy() : nullptr);
    m_updateFlag = true;
}

void KRVGradientPanelController::itemsSelectionDidChange()
{
    // The list's own gradient: what the user changes in the editor stays in the list, whether
    // or not a shape is filled with it yet.
    m_updateFlag = false;
    setEditGradient(currentGradient());
    m_updateFlag = true;
    if (m_collectionView)
        m_collectionView->update();
}

void KRVGradientPanelController::editGradientValueDidChange()
{
    if (m_editGradient)
        m_editGradient->setGradientImage(QImage());
    showEditGradientValues();
    if (m_updateFlag)
        updateUI();
}

long KRVGradientPanelController::countOfEditGradientValues() const
{
    return m_editGradient ? m_editGradient->countOfValues() : 0;
}

QVariant KRVGradientPanelController::objectEditGradientInValuesAtIndex(long index,
                                                                       const QString& key) const
{
    if (!m_editGradient || index < 0 || index >= m_editGradient->countOfValues())
        return {};
    const auto stop = m_editGradient->objectInValuesAtIndex(index);
    if (!stop)
        return {};
    if (key == locationKey)
        return float(stop->location());
    if (key == colorKey)
        return QVariant::fromValue(stop->gColor());
    if (key == ratioKey)
        return float(stop->ratio());
    return {};
}

void KRVGradientPanelController::setEditGradientInValues(const QVariant& value, long index,
                                                         const QString& key)
{
    if (!m_editGradient || index < 0 || index >= m_editGradient->countOfValues())
        return;
    const auto stop = m_editGradient->objectInValuesAtIndex(index);
    if (!stop)
        return;
    if (key == locationKey) {
        stop->setLocation(value.toFloat());
        // A stop moved past its neighbour takes its place in the order; it stays current.
        m_editGradient->sortGradientValues();
        const auto& values = m_editGradient->values();
        const auto found = std::find(values.begin(), values.end(), stop);
        if (index == m_currentGValueIndex && found != values.end())
            m_currentGValueIndex = long(found - values.begin());
    } else if (key == colorKey) {
        if (!value.canConvert<pf::Color>())
            return;
        stop->setGColor(value.value<pf::Color>());
    } else if (key == ratioKey) {
        stop->setRatio(value.toFloat());
    } else {
        return;
    }
    m_editGradient->setGradientImage(QImage());
    updateUI();
}

void KRVGradientPanelController::insertObjectEditGradientInValuesAtIndex(
    const std::shared_ptr<KRVGradientValue>& stop, long index)
{
    if (!m_editGradient || !stop)
        return;
    stop->setOGradient(m_editGradient);
    m_editGradient->insertObjectInValuesAtIndex(stop, index);
    m_editGradient->sortGradientValues();
    setCurrentGValueIndex(m_editGradient->indexOfObjectWithLocation(stop->location()));
    updateUI();
}

void KRVGradientPanelController::removeObjectFromEditGradientInValuesAtIndex(long index)
{
    if (!m_editGradient || index < 0 || index >= m_editGradient->countOfValues())
        return;
    m_editGradient->removeObjectFromValuesAtIndex(index);
    m_editGradient->sortGradientValues();
    m_currentGValueIndex = KRVNotFound;
    updateUI();
}

void KRVGradientPanelController::setGColor(const pf::Color& color)
{
    if (m_editGradient)
        setEditGradientInValues(QVariant::fromValue(color), currentGValueIndex(), colorKey);
}

void KRVGradientPanelController::reverseGValue()
{
    if (!m_editGradient)
        return;
    const long current = currentGValueIndex();
    const auto currentStop =
        current == KRVNotFound ? nullptr : m_editGradient->objectInValuesAtIndex(current);
    for (const auto& stop : m_editGradient->values())
        if (stop)
            stop->setLocation(1 - stop->location());
    m_editGradient->sortGradientValues();
    m_editGradient->clearCacheValue();
    if (currentStop) {
        const auto& values = m_editGradient->values();
        m_currentGValueIndex =
            long(std::find(values.begin(), values.end(), currentStop) - values.begin());
    }
    updateUI();
}

bool KRVGradientPanelController::canDragItemAtIndex(long index)
{
    m_dragIndex = index;
    return true;
}

QByteArray KRVGradientPanelController::dataOfItemAtIndex(long index) const
{
    const auto arranged = m_itemsController.arrangedObjects();
    if (index < 0 || std::size_t(index) >= arranged.size())
        return {};
    const auto gradient = std::dynamic_pointer_cast<KRVGradient>(arranged[std::size_t(index)]);
    return gradient ? gradient->gradientData() : QByteArray();
}

bool KRVGradientPanelController::acceptDrop(const QByteArray& data, long index,
                                            DropOperation operation, bool fromThisCollection)
{
    if (!m_editManager)
        return false;
    QString error;
    const std::shared_ptr<KRVGradient> gradient = KRVGradient::gradientFromCheckedData(data, error);
    if (!gradient)
        return false;
    gradient->setManager(m_editManager);
    const auto objectAt = [this](long at) -> KRVArrayController::Object {
        const auto arranged = m_itemsController.arrangedObjects();
        return at >= 0 && std::size_t(at) < arranged.size() ? arranged[std::size_t(at)] : nullptr;
    };
    const long count = long(m_itemsController.arrangedObjects().size());
    index = std::clamp(index, 0L, count);
    if (!fromThisCollection) {
        m_itemsController.insertObjectAtArrangedObjectIndex(gradient, std::size_t(index));
        if (operation == DropOperation::On)
            m_itemsController.removeObject(objectAt(index + 1));
    } else if (operation == DropOperation::Before) {
        m_itemsController.insertObjectAtArrangedObjectIndex(gradient, std::size_t(index));
        m_itemsController.removeObject(
            objectAt(m_dragIndex > index ? m_dragIndex + 1 : m_dragIndex));
    }
    return true;
}

void KRVGradientPanelController::deleteItemAtIndex(long index)
{
    const auto arranged = m_itemsController.arrangedObjects();
    // Shapes and new shapes need a gradient to start from: the last one stays.
    if (arranged.size() < 2 || index < 0 || std::size_t(index) >= arranged.size())
        return;
    m_itemsController.removeObject(arranged[std::size_t(index)]);
}

void KRVGradientPanelController::showEditGradientValues()
{
    if (!m_typePopUp)
        return;
    const KRVGradient* gradient = m_editGradient.get();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_typePopUp, m_angleField, m_positionXField, m_positionYField, m_alphaField,
             m_patternImageButton, m_patternScaleField, m_patternRotationField, m_patternAlphaField,
             m_overlappedBox, m_colorWell})
        control->setEnabled(gradient != nullptr);
    if (!gradient) {
        m_typePopUp->setCurrentIndex(-1);
        for (KRVRealTextField* field :
             {m_angleField, m_positionXField, m_positionYField, m_alphaField, m_patternScaleField,
              m_patternRotationField, m_patternAlphaField})
            field->clear();
        return;
    }
    m_typePopUp->setCurrentIndex(m_typePopUp->findData(qulonglong(gradient->gradientType())));
    m_angleField->setDoubleValue(gradient->linerAngle());
    m_positionXField->setDoubleValue(gradient->rPositionX());
    m_positionYField->setDoubleValue(gradient->rPositionY());
    m_alphaField->setDoubleValue(gradient->gradientAlpha());
    m_patternScaleField->setDoubleValue(gradient->patternScale());
    m_patternRotationField->setDoubleValue(gradient->patternRotation());
    m_patternAlphaField->setDoubleValue(gradient->patternAlpha());
    m_overlappedBox->setChecked(gradient->patternOverlapped());
}

void KRVGradientPanelController::setEditGradientKey(const QString& key, const QVariant& value)
{
    if (m_editGradient)
        m_editGradientController.setValueForKeyPath(value, selectionKeyPath(key));
}

void KRVGradientPanelController::choosePatternImage()
{
    if (!m_editGradient)
        return;
    const QString path = QFileDialog::getOpenFileName(
        &window(), QStringLiteral("Pattern image"), QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    const QImage image(path);
    if (image.isNull())
        return;
    m_editGradient->setPatternImage(image);
    editGradientValueDidChange();
}

void KRVGradientPanelController::windowDidLoad(QWidget& window)
{
    auto* column = new QVBoxLayout(&window);
    // Fixed margins put the swatches at known places of the window.
    column->setContentsMargins(4, 4, 4, 4);
    m_collectionView = new KRVGradientCollectionView(*this);
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("gradientCollectionScroll"));
    scroll->setWidget(m_collectionView);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(3 * KRVGradientCollectionView::cellSide +
                           2 * KRVGradientCollectionView::margin);
    column->addWidget(scroll);
    // A new gradient (black to white) joins the end of the list and is loaded into the editor.
    auto* listButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), &window);
    add->setObjectName(QStringLiteral("addButton"));
    add->setToolTip(KRVTitleText(QStringLiteral("New Gradient")));
    add->setAutoDefault(false);
    listButtons->addWidget(add);
    listButtons->addStretch(1);
    column->addLayout(listButtons);

    m_gSlider = new KRVgSlider(&window);
    column->addWidget(m_gSlider);
    auto* views = new QHBoxLayout;
    m_gView = new KRVGradientView(&window);
    m_pView = new KRVPatternView(&window);
    views->addWidget(m_gView, 1);
    views->addWidget(m_pView);
    column->addLayout(views);

    auto* well = new QHBoxLayout;
    m_colorWell = new KRVColorWell(&window);
    m_colorWell->setObjectName(QStringLiteral("colorWell"));
    auto* reverse = new QPushButton(QStringLiteral("Reverse"), &window);
    reverse->setObjectName(QStringLiteral("reverseButton"));
    well->addWidget(m_colorWell);
    well->addWidget(reverse);
    well->addStretch();
    column->addLayout(well);

    auto* form = new QFormLayout;
    m_typePopUp = new QComboBox(&window);
    m_typePopUp->setObjectName(QStringLiteral("gradientTypePopUp"));
    m_typePopUp->addItem(QStringLiteral("Linear"), qulonglong(KRVGradient::Linear));
    m_typePopUp->addItem(QStringLiteral("Radial"), qulonglong(KRVGradient::Radial));
    m_typePopUp->addItem(QStringLiteral("Pattern"), qulonglong(KRVGradient::Pattern));
    const auto field = [&window](const char* name) {
        auto* made = new KRVRealTextField(&window);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    m_angleField = field("linerAngleField");
    m_positionXField = field("rPositionXField");
    m_positionYField = field("rPositionYField");
    m_alphaField = field("gradientAlphaField");
    m_patternImageButton = new QPushButton(QStringLiteral("Image…"), &window);
    m_patternScaleField = field("patternScaleField");
    m_patternRotationField = field("patternRotationField");
    m_patternAlphaField = field("patternAlphaField");
    m_overlappedBox = new QCheckBox(QStringLiteral("Overlapped"), &window);
    form->addRow(QStringLiteral("Type"), m_typePopUp);
    form->addRow(QStringLiteral("Angle"), m_angleField);
    form->addRow(QStringLiteral("Centre x"), m_positionXField);
    form->addRow(QStringLiteral("Centre y"), m_positionYField);
    form->addRow(QStringLiteral("Alpha"), m_alphaField);
    form->addRow(QStringLiteral("Pattern"), m_patternImageButton);
    form->addRow(QStringLiteral("Scale"), m_patternScaleField);
    form->addRow(QStringLiteral("Rotation"), m_patternRotationField);
    form->addRow(QStringLiteral("Pattern alpha"), m_patternAlphaField);
    form->addRow(QString(), m_overlappedBox);
    column->addLayout(form);

    QObject::connect(m_typePopUp, &QComboBox::activated, &window, [this] {
        setEditGradientKey(QStringLiteral("gradientType"), m_typePopUp->currentData());
    });
    const std::pair<KRVRealTextField*, QString> fields[] = {
        {m_angleField, QStringLiteral("linerAngle")},
        {m_positionXField, QStringLiteral("rPositionX")},
        {m_positionYField, QStringLiteral("rPositionY")},
        {m_alphaField, QStringLiteral("gradientAlpha")},
        {m_patternScaleField, QStringLiteral("patternScale")},
        {m_patternRotationField, QStringLiteral("patternRotation")},
        {m_patternAlphaField, QStringLiteral("patternAlpha")},
    };
    for (const auto& [control, key] : fields)
        QObject::connect(control, &KRVRealTextField::valueCommitted, &window,
                         [this, key = key](double value) { setEditGradientKey(key, value); });
    QObject::connect(m_overlappedBox, &QCheckBox::clicked, &window, [this](bool on) {
        setEditGradientKey(QStringLiteral("patternOverlapped"), on);
    });
    QObject::connect(m_patternImageButton, &QPushButton::clicked, &window,
                     [this] { choosePatternImage(); });
    QObject::connect(reverse, &QPushButton::clicked, &window, [this] { reverseGValue(); });
    QObject::connect(add, &QPushButton::clicked, &window, [this] { m_itemsController.add(); });
    // However the list changes (the add button, a drop, a script), the swatches show it.
    QObject::connect(&m_itemsController, &QAbstractItemModel::modelReset, m_collectionView,
                     &KRVGradientCollectionView::reloadData);
    QObject::connect(m_colorWell, &KRVColorWell::colorPicked, &window, [this] {
        if (m_colorWell->selectedColor())
            setGColor(*m_colorWell->selectedColor());
    });

    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(&window, KRVSelectedShapesDidChangeNotification, {},
                       [this](const pf::Notification& notification) {
                           receiveSelectedShapeDidChange(
                               notification.object.as<KRVSelectManager>());
                       });
    center.addObserver(&window, KRVCurrentViewDidChangeNotification, {},
                       [this](const pf::Notification& notification) {
                           loadEditGradientFromShapes(
                               viewSelection(notification.object.as<KRVDrawWindowController>()));
                       });

    if (m_editManager) {
        m_gSlider->bind(this);
        m_gView->bind(this);
        m_pView->bind(this);
    }
    m_collectionView->reloadData();
    showEditGradientValues();
    updateColorWell();
}

KRVGradientCollectionView& KRVGradientPanelController::collectionView()
{
    window();
    return *m_collectionView;
}

KRVgSlider& KRVGradientPanelController::gSlider()
{
    window();
    return *m_gSlider;
}

KRVGradientView& KRVGradientPanelController::gView()
{
    window();
    return *m_gView;
}

KRVPatternView& KRVGradientPanelController::pView()
{
    window();
    return *m_pView;
}

KRVColorWell& KRVGradientPanelController::colorWell()
{
    window();
    return *m_colorWell;
}

QComboBox& KRVGradientPanelController::typePopUp()
{
    window();
    return *m_typePopUp;
}
